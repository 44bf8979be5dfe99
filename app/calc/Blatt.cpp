/*
 * Turns generated exercises into printable sheets in three forms and writes the calculator's
 * sixteen fields as JSON. A TBlattSchreiber is called in a fixed order: Anfang once, Aufgabe once
 * per problem, then Ende. Aufgabe counts the problems it has written so that JSON items after the
 * first are preceded by a comma. In the text form it also collects the solution key in
 * FSchluessel, which only Ende prints. The helpers in the anonymous namespace escape strings for
 * JSON and CSV and format numbers and keys.
 */
#include "app/calc/Blatt.h"

#include "core/Einheiten.h"
#include "core/Textform.h"
#include "uebung/Antwortpruefung.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace velorin {

namespace {

std::string JsonText(std::string_view s) {
    std::string aus = "\"";
    for (const char c : s) {
        switch (c) {
        case '"':
            aus += "\\\"";
            break;
        case '\\':
            aus += "\\\\";
            break;
        case '\n':
            aus += "\\n";
            break;
        default:
            if (static_cast<unsigned char>(c) < 0x20) {
                char puffer[8];
                std::snprintf(puffer, sizeof puffer, "\\u%04x", static_cast<unsigned>(c));
                aus += puffer;
            } else {
                aus += c;
            }
        }
    }
    return aus + "\"";
}

// The shortest text that reads back as the same float.
std::string JsonZahl(float wert) {
    char puffer[32];
    // to_chars without a format or precision gives the shortest form that reads back exactly. It
    // writes no terminating zero, so the string is built from the range that ends at ergebnis.ptr.
    const auto ergebnis = std::to_chars(puffer, puffer + sizeof puffer, wert);
    return std::string(puffer, ergebnis.ptr);
}

std::string CsvFeld(const std::string& s) {
    // A field without ';', '"' or a newline is returned unchanged. Otherwise it is quoted and each
    // inner quote is doubled, so a"b becomes "a""b".
    if (s.find_first_of(";\"\n") == std::string::npos) return s;
    std::string aus = "\"";
    for (const char c : s) {
        if (c == '"') aus += '"';
        aus += c;
    }
    return aus + "\"";
}

// A value as the window shows it in its field (in knots).
std::string Feldtext(const TAufgabenWert& w) {
    // Speed fields are formatted by GeschwindigkeitAlsText and every other field by WinkelAlsText,
    // which gives the same text the window's field shows.
    return FeldArt(w.Feld) == TFeldArt::Geschwindigkeit ? GeschwindigkeitAlsText(w.Wert)
                                                        : WinkelAlsText(3, 2, w.Wert);
}

// Joins each sought value as its label and rounded key text, separated by ", ". It is empty when
// the problem seeks nothing.
std::string Schluessel(const TAufgabe& a) {
    std::string s;
    for (const TAufgabenWert& g : a.Gesucht) {
        if (!s.empty()) s += ", ";
        s += std::string(AntwortBezeichnung(g.Feld)) + " " + SchluesselText(g.Feld, g.Wert);
    }
    return s;
}

} // namespace

std::optional<TFormat> FormatAusText(const std::string& text) {
    // The match is exact and case-sensitive; any other word gives nullopt, and the caller reports
    // it.
    if (text == "text") return TFormat::Text;
    if (text == "csv") return TFormat::Csv;
    if (text == "json") return TFormat::Json;
    return std::nullopt;
}

TBlattSchreiber::TBlattSchreiber(TFormat format, std::optional<std::uint64_t> blattSeed,
                                 std::uint64_t anzahl)
    : FFormat(format), FSeed(blattSeed), FAnzahl(anzahl) {}

std::string TBlattSchreiber::Anfang() const {
    switch (FFormat) {
    case TFormat::Text:
        // Without a seed (a single problem chosen by its number) the text form has no header line.
        if (!FSeed) return {};
        // FAnzahl 1 gives "Aufgabe"; every other count gives "Aufgaben".
        return "Velorin – Übungsblatt mit " + std::to_string(FAnzahl) +
               (FAnzahl == 1 ? " Aufgabe" : " Aufgaben") + " (Seed " + std::to_string(*FSeed) +
               ")\n\n";
    case TFormat::Csv:
        return "Nummer;Typ;Aufgabe;Gegeben;Gesucht;Loesung;Schluessel\n";
    case TFormat::Json:
        // Opens both the object and the "aufgaben" array; Ende closes both.
        return FSeed ? "{\"seed\": " + std::to_string(*FSeed) + ", \"aufgaben\": [\n"
                     : "{\"aufgaben\": [\n";
    }
    return {};
}

std::string TBlattSchreiber::Aufgabe(const TAufgabe& a) {
    const std::string nummer = AufgabenNummer(a);
    std::string s;
    switch (FFormat) {
    case TFormat::Text:
        s = "Aufgabe " + nummer + "\n" + AufgabenText(a) + "\n";
        for (const TAufgabenWert& g : a.Gesucht)
            s += "  " + std::string(AntwortBezeichnung(g.Feld)) + ": ________ " +
                 std::string(AntwortEinheit(g.Feld)) + "\n";
        s += "\n";
        // The key line is collected here and printed only by Ende, after all the problems.
        FSchluessel += "Aufgabe " + nummer + ": " + Schluessel(a) + "\n";
        break;
    case TFormat::Csv: {
        std::string gegeben, gesucht, loesung;
        for (const TAufgabenWert& g : a.Gegeben) {
            if (!gegeben.empty()) gegeben += ' ';
            // Given values are rounded to whole numbers with lround, which rounds halves away from
            // zero, so 120.5 becomes "=121".
            gegeben += std::string(FeldName(g.Feld)) + "=" + std::to_string(std::lround(g.Wert));
        }
        for (const TAufgabenWert& g : a.Gesucht) {
            // The comma operator adds a space to both lists before every item after the first, so
            // names and solutions stay in the same order.
            if (!gesucht.empty()) gesucht += ' ', loesung += ' ';
            gesucht += FeldName(g.Feld);
            loesung += std::string(FeldName(g.Feld)) + "=" + Feldtext(g);
        }
        s = nummer + ";" + std::to_string(static_cast<int>(a.Typ)) + ";" +
            CsvFeld(AufgabenText(a)) + ";" + gegeben + ";" + gesucht + ";" + loesung + ";" +
            CsvFeld(Schluessel(a)) + "\n";
        break;
    }
    case TFormat::Json: {
        // The first item has no leading comma and each later one starts with ",\n", so the array
        // stays valid however many problems follow.
        s = FGeschrieben == 0 ? "  " : ",\n  ";
        s += "{\"nummer\": " + JsonText(nummer) +
             ", \"typ\": " + std::to_string(static_cast<int>(a.Typ)) +
             ", \"typname\": " + JsonText(TypName(a.Typ)) +
             ", \"aufgabe\": " + JsonText(AufgabenText(a)) + ",\n   \"gegeben\": [";
        for (std::size_t i = 0; i < a.Gegeben.size(); ++i) {
            const TAufgabenWert& g = a.Gegeben[i];
            s += (i ? ", " : "") + std::string("{\"feld\": ") + JsonText(FeldName(g.Feld)) +
                 ", \"wert\": " + JsonZahl(g.Wert) + ", \"text\": " + JsonText(GegebenText(g)) +
                 "}";
        }
        s += "],\n   \"gesucht\": [";
        for (std::size_t i = 0; i < a.Gesucht.size(); ++i) {
            const TAufgabenWert& g = a.Gesucht[i];
            s += (i ? ", " : "") + std::string("{\"feld\": ") + JsonText(FeldName(g.Feld)) +
                 ", \"bezeichnung\": " + JsonText(AntwortBezeichnung(g.Feld)) + ", \"einheit\": " +
                 JsonText(FeldArt(g.Feld) == TFeldArt::Geschwindigkeit ? "kt" : "°") +
                 ", \"wert\": " + JsonZahl(g.Wert) +
                 ", \"schluessel\": " + std::to_string(velorin::Schluessel(g.Feld, g.Wert)) +
                 ", \"text\": " + JsonText(SchluesselText(g.Feld, g.Wert)) + "}";
        }
        s += "]}";
        break;
    }
    }
    // Counted in every form, although only the JSON form reads the count.
    ++FGeschrieben;
    return s;
}

std::string TBlattSchreiber::Ende() const {
    switch (FFormat) {
    case TFormat::Text:
        // Ende is const, so calling it more than once gives the same key.
        return "Lösungen\n" + FSchluessel;
    case TFormat::Csv:
        return {};
    case TFormat::Json:
        // Closes the array and the object that Anfang opened.
        return "\n]}\n";
    }
    return {};
}

// Writes one member per field, in enum order from 0 to FeldAnzahl-1. A unit index outside
// EinheitNamen falls back to "kt".
std::string ZustandJson(const TRechner& rechner) {
    std::string s = "{";
    for (int i = 0; i < FeldAnzahl; ++i) {
        const auto f = static_cast<TFeldNamen>(i);
        s += (i ? ",\n " : "") + JsonText(FeldName(f)) +
             ": {\"status\": " + JsonText(StatusName(rechner.EingabeStatus()[f])) +
             ", \"text\": " + JsonText(rechner.Text(f));
        const int liste = EinheitListe(f);
        // A negative list number means the field has no unit list, so no "einheit" member is
        // written.
        if (liste >= 0) {
            const int einheit = rechner.Einheit(liste);
            const std::string_view name =
                einheit >= 0 && einheit < EinheitAnzahl ? EinheitNamen[einheit] : "kt";
            s += ", \"einheit\": " + JsonText(name);
        }
        s += "}";
    }
    return s + "}\n";
}

} // namespace velorin
