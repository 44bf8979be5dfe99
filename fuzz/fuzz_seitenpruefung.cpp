// Pages for the "Info" dialog come from the net: measuring them must stay inside the input, take
// time linear in it, and never let a page pass that it measured beyond the bounds.
#include "dialogs/info/SeitenPruefung.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

void Pruefen(const std::u16string& seite, const velorin::TSeitenGrenzen& g) {
    for (const bool html : {true, false}) {
        velorin::TSeitenMasse m;
        const auto befund =
            html ? velorin::HtmlPruefen(seite, g, &m) : velorin::TextPruefen(seite, g, &m);
        if (befund != velorin::TSeitenBefund::Ok) continue;
        if (m.Zeichen > g.Zeichen || m.Textzeichen > g.Textzeichen || m.Elemente > g.Elemente ||
            m.Tiefe > g.Tiefe || m.Tabellentiefe > g.Tabellentiefe || m.Zellen > g.Zellen ||
            m.Listenpunkte > g.Listenpunkte || m.Wortlaenge > g.Wortlaenge ||
            m.Stilaufwand > g.Stilaufwand || m.Aufwand > g.Aufwand)
            std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Bytes as Latin-1, so that tags are easy to reach, and pairs of bytes as UTF-16, so that
    // every code unit is.
    std::u16string latin(data, data + size);
    std::u16string utf16(size / 2, u'\0');
    for (std::size_t i = 0; i + 1 < size; i += 2)
        utf16[i / 2] = static_cast<char16_t>(data[i] | (data[i + 1] << 8));

    velorin::TSeitenGrenzen eng;
    eng.Zeichen = 4096;
    eng.Textzeichen = 512;
    eng.Elemente = 64;
    eng.Tiefe = 8;
    eng.Tabellentiefe = 3;
    eng.Zellen = 40;
    eng.Listenpunkte = 16;
    eng.Wortlaenge = 32;
    eng.Stilaufwand = 2000;
    eng.Aufwand = 1500;
    for (const auto* seite : {&latin, &utf16}) {
        Pruefen(*seite, velorin::TSeitenGrenzen{});
        Pruefen(*seite, eng);
    }
    return 0;
}
