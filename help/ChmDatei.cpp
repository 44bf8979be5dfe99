/*
 * Opens a compiled help file by loading it whole into memory, validating it with ChmPruefen, and
 * only then handing the path to chmlib; the validated directory is kept as the entry list. After a
 * successful open, SystemLesen fills the title, start page, contents and index names from
 * "/#SYSTEM". Lesen, Existiert and KontextThema then answer lookups through the chmlib handle.
 * Schliessen resets every member, so one object can be reopened, and a failed Oeffnen leaves it
 * closed.
 */
#include "help/ChmDatei.h"

#include "core/Systemgrund.h"
#include "help/ChmKontext.h"

#include <chm_lib.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sys/stat.h>

namespace velorin {

namespace {

// Reads the whole file, at most ChmMaxDateiGroesse bytes.
bool DateiLesen(const std::string& pfad, std::string& daten, TChmFehler& art, std::string& grund) {
    // stat comes first, so missing, non-regular and oversized files are rejected before any read.
    // ENOENT and ENOTDIR count as not found; every other stat error counts as unreadable.
    struct stat st {};
    if (::stat(pfad.c_str(), &st) != 0) {
        art = errno == ENOENT || errno == ENOTDIR ? TChmFehler::NichtGefunden
                                                  : TChmFehler::NichtLesbar;
        grund = SystemGrund(errno);
        return false;
    }
    if (!S_ISREG(st.st_mode)) {
        art = TChmFehler::NichtLesbar;
        grund = KeineGewoehnlicheDatei;
        return false;
    }
    // The size is checked against the limit before the buffer is allocated at full size.
    if (static_cast<unsigned long long>(st.st_size) > ChmMaxDateiGroesse) {
        art = TChmFehler::Beschaedigt;
        grund = "Datei ist zu groß";
        return false;
    }
    std::ifstream ein(pfad, std::ios::binary);
    if (!ein) {
        art = TChmFehler::NichtLesbar;
        grund = SystemGrund(errno);
        return false;
    }
    // The buffer is sized from stat and must be filled completely; a file that became shorter
    // since stat fails here.
    daten.assign(static_cast<std::size_t>(st.st_size), '\0');
    ein.read(daten.data(), static_cast<std::streamsize>(daten.size()));
    if (ein.gcount() != static_cast<std::streamsize>(daten.size())) {
        art = TChmFehler::NichtLesbar;
        grund = "Datei konnte nicht vollständig gelesen werden";
        return false;
    }
    return true;
}

} // namespace

TChmDatei::~TChmDatei() {
    Schliessen();
}

// Works on a closed object too, so the destructor and Oeffnen can both call it; system_ goes back
// to empty strings.
void TChmDatei::Schliessen() {
    if (datei_) chm_close(datei_);
    datei_ = nullptr;
    pfad_.clear();
    eintraege_.clear();
    system_ = {};
}

bool TChmDatei::Oeffnen(const std::string& pfad, TChmFehler& art, std::string& grund) {
    // Any previous file is closed first, so a failed open never leaves the old file readable.
    Schliessen();
    art = TChmFehler::Keiner;
    grund.clear();
    std::string daten;
    if (!DateiLesen(pfad, daten, art, grund)) return false;
    std::vector<TChmEintrag> eintraege;
    // Validation runs on the in-memory copy. eintraege_ is replaced only after chmlib has opened
    // the file as well, so Eintraege() is empty after any failure.
    if (!ChmPruefen(daten, &eintraege, grund)) {
        art = TChmFehler::Beschaedigt;
        return false;
    }
    datei_ = chm_open(pfad.c_str());
    if (!datei_) {
        art = TChmFehler::Beschaedigt;
        grund = "Datei lässt sich nicht öffnen";
        return false;
    }
    pfad_ = pfad;
    eintraege_ = std::move(eintraege);
    // Runs only once datei_ is set, because it reads through Lesen.
    SystemLesen();
    return true;
}

bool TChmDatei::Existiert(const std::string& objekt) const {
    // Empty names, names longer than chmlib's path limit and a closed file all count as missing.
    if (!datei_ || objekt.empty() || objekt.size() > CHM_MAX_PATHLEN) return false;
    chmUnitInfo info{};
    return chm_resolve_object(datei_, objekt.c_str(), &info) == CHM_RESOLVE_SUCCESS;
}

bool TChmDatei::Lesen(const std::string& objekt, std::string& inhalt,
                      std::size_t maxGroesse) const {
    inhalt.clear();
    if (!datei_ || objekt.empty() || objekt.size() > CHM_MAX_PATHLEN) return false;
    chmUnitInfo info{};
    if (chm_resolve_object(datei_, objekt.c_str(), &info) != CHM_RESOLVE_SUCCESS) return false;
    // The limit is checked against the directory length before any allocation; an empty object
    // succeeds with empty inhalt.
    if (info.length > maxGroesse) return false;
    if (info.length == 0) return true;
    inhalt.assign(static_cast<std::size_t>(info.length), '\0');
    const LONGINT64 gelesen =
        chm_retrieve_object(datei_, &info, reinterpret_cast<unsigned char*>(inhalt.data()), 0,
                            static_cast<LONGINT64>(info.length));
    // A short read clears inhalt, so callers never see a partial object.
    if (gelesen != static_cast<LONGINT64>(info.length)) {
        inhalt.clear();
        return false;
    }
    return true;
}

std::optional<std::string> TChmDatei::KontextThema(std::uint32_t kontext) const {
    std::string ivb, strings;
    // Both lookup objects are needed; if either is missing or too large, there is no topic.
    if (!Lesen("/#IVB", ivb) || !Lesen("/#STRINGS", strings)) return std::nullopt;
    const auto eintrag = KontextEintrag(ivb, strings, kontext);
    if (!eintrag) return std::nullopt;
    // Candidate paths are tested against this file's directory through Existiert.
    return ThemaAufloesen(*eintrag, [this](const std::string& p) { return Existiert(p); });
}

void TChmDatei::SystemLesen() {
    std::string s;
    // At most 1 MiB is read; with fewer than 4 bytes there are no records and system_ stays empty.
    if (!Lesen("/#SYSTEM", s, 1u << 20) || s.size() < 4) return;
    // A version number, then records of code, length and data.
    std::size_t pos = 4;
    // Each record header is 4 bytes: a 2-byte little-endian code and a 2-byte little-endian
    // length. For the bytes 03 00 05 00 'H' 'i' 00 00 00, the code is 3 and the length 5, and
    // Titel becomes "Hi".
    while (s.size() - pos >= 4) {
        const unsigned code =
            static_cast<unsigned char>(s[pos]) | static_cast<unsigned char>(s[pos + 1]) << 8;
        const std::size_t laenge =
            static_cast<unsigned char>(s[pos + 2]) | static_cast<unsigned char>(s[pos + 3]) << 8;
        pos += 4;
        // A record whose length runs past the object ends the scan; values read so far are kept.
        if (laenge > s.size() - pos) break;
        std::string wert = s.substr(pos, laenge);
        // Values are cut at their first NUL byte.
        wert.resize(std::strlen(wert.c_str()));
        pos += laenge;
        switch (code) {
        case 0:
            system_.Inhalt = wert;
            break;
        case 1:
            system_.Index = wert;
            break;
        case 2:
            system_.Startseite = wert;
            break;
        case 3:
            system_.Titel = wert;
            break;
        // Other codes are skipped; their data has already been stepped over.
        default:
            break;
        }
    }
}

} // namespace velorin
