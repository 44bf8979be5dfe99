// Answer texts: SetAntwortenFromString and MCAntwortenFromString on any bytes.
#include "settings/Antworten.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

using namespace velorin;

namespace {

// Aborting turns any failed property into a crash that libFuzzer records together with the input.
void Pruefe(bool Bedingung) {
    if (!Bedingung) std::abort();
}

// Clears the lowest set bit each round, so the loop runs once per set bit; for example, 0b1011
// becomes 0b1010, then 0b1000, then 0, giving 3.
int PopCount(unsigned v) {
    int n = 0;
    for (; v; v &= v - 1)
        ++n;
    return n;
}

void AntwortText(std::string_view Text) {
    TAntworten a;
    // Starts from a non-empty object, so the checks below also cover whatever remains when parsing
    // Text throws.
    a.SetAntwortenFromString("-1!01!2!x!y!");
    try {
        a.SetAntwortenFromString(Text);
    } catch (const EKonvertierungsFehler&) {
    } catch (const EBereichsFehler&) {
    }
    // Whatever was stored: within the cap, and written text reads back the same.
    Pruefe(a.AnzNumAntworten() >= 0 && a.AnzNumAntworten() <= MaxFreieAntworten);
    // The first written form may differ from Text; from b on, writing and reading must reach a
    // fixed point, and Assign must copy it exactly.
    const std::string geschrieben = a.GetAntwortenAsString();
    TAntworten b;
    b.SetAntwortenFromString(geschrieben);
    const std::string wieder = b.GetAntwortenAsString();
    TAntworten c;
    c.Assign(b);
    Pruefe(c.GetAntwortenAsString() == wieder);
    TAntworten d;
    d.SetAntwortenFromString(wieder);
    Pruefe(d.GetAntwortenAsString() == wieder);

    // Display order taken from the text's bytes.
    TIntArray ai;
    // At most ten indices, each in -9..9, because % on a signed char keeps the sign; for example,
    // byte 0xF3 (-13) gives -3.
    for (std::size_t i = 0; i < Text.size() && i < 10; ++i)
        ai.push_back(static_cast<signed char>(Text[i]) % 10);
    const bool antwortet = a.Beantwortet();
    a.PermuteAntwortIndex(ai);
    a.RepermuteAntwortIndex(ai);
    // Permuting and then repermuting with the same order must not change whether anything counts
    // as answered.
    Pruefe(a.Beantwortet() == antwortet);
}

void MCText(std::string_view Daten) {
    // The first byte picks a separator of 0 to 3 bytes; the caller passes only non-empty input.
    const std::size_t sepLaenge = static_cast<unsigned char>(Daten[0]) % 4;
    Daten.remove_prefix(1);
    if (Daten.size() < sepLaenge) return;
    const std::string_view sep = Daten.substr(0, sepLaenge);
    const std::string_view text = Daten.substr(sepLaenge);
    try {
        const TRichtigeAntwort r = TAntworten::MCAntwortenFromString(text, sep);
        Pruefe(r.NMCAntworten >= 0 && static_cast<std::size_t>(r.NMCAntworten) <= text.size());
        const std::string s = TAntworten::MCAntwortenAsString(r.MCAntworten, ";");
        const TRichtigeAntwort w = TAntworten::MCAntwortenFromString(s, ";");
        // Re-reading the ";"-joined form must give the same bit set, and its count must equal the
        // number of set bits.
        Pruefe(w.MCAntworten == r.MCAntworten && w.NMCAntworten == PopCount(r.MCAntworten));
    } catch (const EKonvertierungsFehler&) {
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size) {
    const std::string_view daten(reinterpret_cast<const char*>(Data), Size);
    AntwortText(daten);
    // MCText reads Daten[0], so empty input skips it.
    if (Size > 0) MCText(daten);
    return 0;
}
