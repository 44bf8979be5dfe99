/*
 * Reads and writes the status colours and the two line widths of TDarstellung in the settings
 * file's StatusColors section. All values are read from a single load, and they are written back
 * key by key.
 */
#include "storage/Darstellung.h"

#include "storage/IniDatei.h"

namespace velorin {

TDarstellung StatusLesen(const std::string& iniPfad, std::string* zuGross) {
    const TIniText ini = TIniText::Laden(iniPfad);
    // Always assigned, so an earlier message in *zuGross becomes empty when the file fits or was
    // reported before.
    if (zuGross != nullptr) *zuGross = IniZuGrossMeldung(iniPfad);
    TDarstellung d;
    for (std::size_t i = 0; i < StatusColorKeys.size(); ++i) {
        d.StatusColors[i] = static_cast<TColor>(ini.ReadInteger(
            StatusSection, StatusColorKeys[i], static_cast<std::int32_t>(DefaultStatusColors[i])));
    }
    d.LinienBreiteVektoren =
        ini.ReadInteger(StatusSection, KeyLinienBreiteVektoren, DefaultLinienBreite);
    d.LinienBreiteNord = ini.ReadInteger(StatusSection, KeyLinienBreiteNord, DefaultLinienBreite);
    return d;
}

void StatusSpeichern(const std::string& iniPfad, const TDarstellung& darstellung) {
    TIniFile ini(iniPfad);
    for (std::size_t i = 0; i < StatusColorKeys.size(); ++i) {
        // Colours are stored as the signed integers they were read as.
        ini.WriteInteger(StatusSection, StatusColorKeys[i],
                         static_cast<std::int32_t>(darstellung.StatusColors[i]));
    }
    // Each write rereads and rewrites the file, so when one throws, the keys before it are already
    // stored.
    ini.WriteInteger(StatusSection, KeyLinienBreiteVektoren, darstellung.LinienBreiteVektoren);
    ini.WriteInteger(StatusSection, KeyLinienBreiteNord, darstellung.LinienBreiteNord);
}

} // namespace velorin
