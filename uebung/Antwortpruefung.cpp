/*
 * Grades a student's typed answer against a key taken from the model's value. Schluessel rounds
 * the value and folds directions into 1 to 360, and SchluesselText formats that key for display.
 * AntwortLesen strips blanks, a unit suffix and a sign, then parses what is left as digits with
 * one optional decimal comma or point. AntwortPruefen combines the two: it reads the answer,
 * subtracts the key, wraps the difference for every field that is not a speed, and compares it
 * with the field kind's tolerance. The last two functions give the label and unit text shown
 * beside an answer line.
 */
#include "uebung/Antwortpruefung.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace velorin {

namespace {

// Answers longer than this are no numbers anybody types.
constexpr std::size_t AntwortLaengeMax = 40;

// When text is shorter than vorn, substr returns all of text, so the comparison fails rather than
// throwing.
bool Anfang(std::string_view text, std::string_view vorn) {
    return text.substr(0, vorn.size()) == vorn;
}

bool Ende(std::string_view text, std::string_view hinten) {
    return text.size() >= hinten.size() && text.substr(text.size() - hinten.size()) == hinten;
}

// Strips spaces, tabs and the two-byte UTF-8 no-break space from both ends, looping until none of
// them is left.
std::string_view Trimmen(std::string_view s) {
    for (;;) {
        if (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
            s.remove_prefix(1);
        else if (Anfang(s, "\u00A0"))
            s.remove_prefix(2);
        else
            break;
    }
    for (;;) {
        if (!s.empty() && (s.back() == ' ' || s.back() == '\t'))
            s.remove_suffix(1);
        else if (Ende(s, "\u00A0"))
            s.remove_suffix(2);
        else
            break;
    }
    return s;
}

bool IstRichtung(TFeldNamen feld) {
    return FeldArt(feld) == TFeldArt::Richtung;
}

} // namespace

// lround rounds halves away from zero. A direction then goes through a modulo that also handles
// negative numbers: -3 gives 357, and 359.6 rounds to 360, which folds to 0 and is reported as
// 360.
long Schluessel(TFeldNamen feld, float wert) {
    const long k = std::lround(static_cast<double>(wert));
    if (!IstRichtung(feld)) return k;
    const long r = ((k % 360) + 360) % 360;
    return r == 0 ? 360 : r;
}

std::string SchluesselText(TFeldNamen feld, float wert) {
    const long k = Schluessel(feld, wert);
    const bool geschwindigkeit = FeldArt(feld) == TFeldArt::Geschwindigkeit;
    const char* einheit = geschwindigkeit ? " kt" : "°";
    if (IstRichtung(feld)) {
        char puffer[16];
        // 56 becomes "056°" and 360 stays "360°".
        std::snprintf(puffer, sizeof puffer, "%03ld°", k);
        return puffer;
    }
    // Airspeed and ground speed have no sign to speak of; components and angles do.
    const bool mitVorzeichen = feld == SW || feld == GW || !geschwindigkeit;
    // Zero is never signed, so a zero crosswind reads "0 kt".
    if (!mitVorzeichen || k == 0) return std::to_string(k) + einheit;
    return (k > 0 ? "+" : "\u2212") + std::to_string(std::labs(k)) + einheit;
}

std::optional<double> AntwortLesen(std::string_view text) {
    text = Trimmen(text);
    if (text.size() > AntwortLaengeMax) return std::nullopt;
    // Only one unit is stripped, with the degree sign tested first, and the blanks between number
    // and unit are trimmed again below.
    if (Ende(text, "°")) text.remove_suffix(std::string_view("°").size());
    if (Ende(text, "kt") || Ende(text, "KT") || Ende(text, "Kt")) text.remove_suffix(2);
    text = Trimmen(text);

    bool negativ = false;
    if (Anfang(text, "-") || Anfang(text, "+")) {
        negativ = text.front() == '-';
        text.remove_prefix(1);
    } else if (Anfang(text, "\u2212")) {
        negativ = true;
        text.remove_prefix(std::string_view("\u2212").size());
    }
    // Digits with at most one decimal comma or point, and at least one digit.
    std::string zahl;
    bool trenner = false;
    bool ziffer = false;
    for (const char c : text) {
        if (c >= '0' && c <= '9') {
            zahl += c;
            ziffer = true;
        } else if ((c == ',' || c == '.') && !trenner) {
            zahl += '.';
            trenner = true;
        } else {
            return std::nullopt;
        }
    }
    if (!ziffer) return std::nullopt;
    // A leading zero is added so that ".5" is read as 0.5.
    if (zahl.front() == '.') zahl.insert(zahl.begin(), '0');
    double wert = 0;
    const auto [ende, fehler] = std::from_chars(zahl.data(), zahl.data() + zahl.size(), wert);
    // A value out of range, or input not fully consumed, counts as unreadable.
    if (fehler != std::errc() || ende != zahl.data() + zahl.size()) return std::nullopt;
    return negativ ? -wert : wert;
}

TUrteil AntwortPruefen(TFeldNamen feld, std::string_view antwort, float wert) {
    // An empty or blank-only answer is reported separately from an unreadable one.
    if (Trimmen(antwort).empty()) return TUrteil::Leer;
    const std::optional<double> a = AntwortLesen(antwort);
    if (!a) return TUrteil::Unlesbar;
    // Example: an answer of 1 against the key 360 gives -359, and the remainder turns that into 1,
    // which lies within the 1° tolerance.
    double abstand = *a - static_cast<double>(Schluessel(feld, wert));
    // Angles wrap: 359 lies 2 degrees from 001, and 000 is 360.
    if (FeldArt(feld) != TFeldArt::Geschwindigkeit) abstand = std::remainder(abstand, 360.0);
    const double toleranz = FeldArt(feld) == TFeldArt::Geschwindigkeit
                                ? ToleranzGeschwindigkeitKnoten
                                : ToleranzWinkelGrad;
    // The 1e-9 slack keeps a difference exactly at the tolerance, such as 92 against 94 kt, from
    // failing through floating-point rounding.
    return std::fabs(abstand) <= toleranz + 1e-9 ? TUrteil::Richtig : TUrteil::Falsch;
}

std::string_view AntwortBezeichnung(TFeldNamen feld) {
    switch (feld) {
    case VeR:
        return "rechtweisender Steuerkurs (rwSK)";
    case VeG:
        return "Eigengeschwindigkeit";
    case VwR:
        return "Windrichtung";
    case VwG:
        return "Windgeschwindigkeit";
    case VgR:
        return "rechtweisender Kurs (rwK)";
    case VgG:
        return "Grundgeschwindigkeit";
    case Abt:
        return "Abtrift";
    case Luv:
        return "Luvwinkel (L)";
    case SW:
        return "Seitenwindkomponente";
    case GW:
        return "Gegenwindkomponente";
    case MW:
        return "Missweisung";
    case Dev:
        return "Deviation";
    case MwSK:
        return "missweisender Steuerkurs (mwSK)";
    case KSK:
        return "Kompasssteuerkurs (KSK)";
    case DevU:
        return "Deviation auf dem Gegenkurs";
    case KSKU:
        return "Kompasssteuerkurs für den Gegenkurs";
    }
    // Reached only for a value that no case of the switch names, and then returns an empty view.
    return {};
}

std::string_view AntwortEinheit(TFeldNamen feld) {
    // Signed values name their sign, as Velorin counts it.
    switch (feld) {
    case Luv:
        return "° (+ rechts, − links)";
    case SW:
        return "kt (+ von rechts)";
    case GW:
        return "kt (+ von vorn)";
    default:
        // Unsigned fields take their unit from the field's kind alone.
        return FeldArt(feld) == TFeldArt::Geschwindigkeit ? "kt" : "°";
    }
}

} // namespace velorin
