// velorin-calc: the calculator window's logic from the command line.
#include "app/calc/Schritte.h"
#include "core/Rechner.h"

#ifdef VELORIN_MIT_PNG
#include "graphics/DreieckZeichnen.h"
#endif

#include "app/calc/Blatt.h"
#include "core/Systemgrund.h"
#include "uebung/Aufgaben.h"

#include <cerrno>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <fcntl.h>
#include <iostream>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

#ifdef VELORIN_MIT_PNG
// The upper limit for --size. Builds with PNG take it from the drawing module, so the check and
// the help text match it.
constexpr int PngMaximal = velorin::PngGroesseMaximal;
#else
constexpr int PngMaximal = 4096;
#endif

// The %MAX% placeholder is replaced with PngMaximal when --help is printed.
const char* const Hilfe =
    "Aufruf: velorin-calc [OPTION ...] [SCHRITT ...]\n"
    "        velorin-calc --aufgaben N [--typ ART] [--seed S] [--format text|csv|json]\n"
    "        velorin-calc --aufgabe NUMMER [--format text|csv|json]\n"
    "\n"
    "Rechnet das Winddreieck wie das Fenster von Velorin: alle Felder sind zu Beginn leer und\n"
    "eingebbar, alle Einheitenlisten stehen auf \"kt\". Die Schritte laufen der Reihe nach:\n"
    "\n"
    "  NAME=TEXT   TEXT in das Feld NAME tippen (der Tippfilter wirkt) und das Feld verlassen;\n"
    "              NAME= leert das Feld\n"
    "  NAME        in das Feld NAME klicken und es ohne Eingabe verlassen\n"
    "  NAME:EINHEIT  in der Einheitenliste des Geschwindigkeitsfeldes NAME (VeG, VwG, VgG, SW,\n"
    "              GW) die Einheit kt, km/h, MPH oder m/s wählen\n"
    "  reset       \"zuruecksetzen\" drücken\n"
    "\n"
    "Feldnamen: VeR VeG VwR VwG VgR VgG Abt Luv SW GW MW Dev MwSK KSK DevU KSKU\n"
    "Dezimaltrennzeichen ist das Komma, z. B. VeG=120,5\n"
    "\n"
    "Ausgabe: sechzehn Zeilen NAME<Tab>STATUS<Tab>TEXT in Feldreihenfolge; mit --format json\n"
    "ein JSON-Objekt mit den sechzehn Feldnamen, je mit \"status\" und \"text\", bei den\n"
    "Geschwindigkeitsfeldern auch \"einheit\". Ist der Wind stärker als die\n"
    "Eigengeschwindigkeit, erklärt ein Hinweis auf stderr, warum nichts folgt.\n"
    "\n"
    "Optionen:\n"
    "  --png DATEI      das Dreieck nach den Schritten wie im Fenster zeichnen und als PNG\n"
    "                   speichern\n"
    "  --size BxH       Größe der Zeichnung in Pixeln (Vorgabe 364x442); Breite und Höhe\n"
    "                   je 1 bis %MAX%\n"
    "  --ini DATEI      Farben und Linienbreiten aus dieser Einstellungsdatei\n"
    "  --format F       text (Vorgabe) oder json\n"
    "  --help           diese Hilfe\n"
    "  --version        Versionsangabe\n"
    "\n"
    "Übungsaufgaben (Aufgaben im Stil der Prüfung, gerechnet wie im Fenster):\n"
    "  --aufgaben N     ein Übungsblatt mit N Aufgaben (1 bis 1000000) und den Lösungen\n"
    "  --typ ART        nur Aufgaben dieser Art, Nummer oder Name (Vorgabe: gemischt):\n"
    "                     1 steuerkurs            Steuerkurs, Luvwinkel, Grundgeschwindigkeit\n"
    "                     2 wind                  Wind aus Steuerkurs und Kurs\n"
    "                     3 eigengeschwindigkeit  Steuerkurs und Eigengeschwindigkeit\n"
    "                     4 seitenwind            Seiten- und Gegenwind an der Piste\n"
    "                     5 kompasskurs           missweisender und Kompasssteuerkurs\n"
    "                     6 gegenkurs             Kompasssteuerkurs für den Gegenkurs\n"
    "                     gemischt                alle Arten durcheinander\n"
    "  --seed S         Startwert des Blattes (ganze Zahl ab 0); dasselbe S mit derselben\n"
    "                   Art gibt dasselbe Blatt. Ohne --seed wählt die Uhr einen und das\n"
    "                   Blatt nennt ihn.\n"
    "  --aufgabe NUMMER nur die Aufgabe mit dieser Nummer (Art-Nummer, z. B. 3-4812)\n"
    "  --format F       text (Vorgabe): Aufgaben, dann die Lösungen in ganzen Grad und Knoten;\n"
    "                   csv: eine Zeile je Aufgabe, Trennzeichen \";\", Spalten Nummer, Typ,\n"
    "                   Aufgabe, Gegeben (als Schritte für velorin-calc), Gesucht (Feldnamen),\n"
    "                   Loesung (wie die Felder sie zeigen), Schluessel (ganze Grad und Knoten);\n"
    "                   json: {\"seed\": S, \"aufgaben\": [...]} mit Nummer, Typ, Text, den\n"
    "                   gegebenen und den gesuchten Werten (\"wert\" genau, \"schluessel\"\n"
    "                   gerundet)\n"
    "\n"
    "Rückgabewert: 0 bei Erfolg, 1 wenn ein Schritt abgewiesen wurde oder die Zeichnung\n"
    "nicht möglich war, 2 bei falschem Aufruf.\n";

// Splits at the first 'x'. Each part must be consumed completely by stoi, so "364x442" passes but
// "364x442px" does not. Text that is not a number, or is out of int range, throws and gives false.
// The outputs may already be changed when the result is false.
bool GroesseLesen(const std::string& s, int& breite, int& hoehe) {
    const auto x = s.find('x');
    if (x == std::string::npos) return false;
    try {
        std::size_t n1 = 0, n2 = 0;
        const std::string a = s.substr(0, x), b = s.substr(x + 1);
        breite = std::stoi(a, &n1);
        hoehe = std::stoi(b, &n2);
        return n1 == a.size() && n2 == b.size() && breite > 0 && hoehe > 0 &&
               breite <= PngMaximal && hoehe <= PngMaximal;
    } catch (const std::exception&) {
        return false;
    }
}

#ifdef VELORIN_MIT_PNG
// Why a settings file given with --ini cannot be read; empty when it can. A FIFO or device is
// never opened: reading one could block or never end.
std::string NichtLesbar(const std::string& pfad) {
    // A missing path gives the errno reason from stat, and a directory the EISDIR reason. Opening
    // and closing the file right away tests read permission without reading anything.
    struct stat info {};
    if (::stat(pfad.c_str(), &info) != 0) return velorin::SystemGrund(errno);
    if (S_ISDIR(info.st_mode)) return velorin::SystemGrund(EISDIR);
    if (!S_ISREG(info.st_mode)) return velorin::KeineGewoehnlicheDatei;
    const int fd = ::open(pfad.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return velorin::SystemGrund(errno);
    ::close(fd);
    return {};
}
#endif

// Returns the usage exit code 2, so callers can write "return Aufruffehler(...)".
int Aufruffehler(const std::string& meldung) {
    std::cerr << "velorin-calc: " << meldung << "\nWeitere Hinweise: velorin-calc --help\n";
    return 2;
}

// More would only fill the disk: a sheet of a million problems is far beyond any class.
constexpr std::uint64_t AufgabenMaximal = 1000000;

std::optional<std::uint64_t> GanzzahlLesen(const std::string& text) {
    std::uint64_t wert = 0;
    const auto [ende, fehler] = std::from_chars(text.data(), text.data() + text.size(), wert);
    // Only unsigned decimal digits are accepted, and the whole text must be consumed. The empty
    // text, signs, spaces and values above the uint64 range give nullopt.
    if (fehler != std::errc() || ende != text.data() + text.size() || text.empty())
        return std::nullopt;
    return wert;
}

// Prints a sheet of problems, or the one problem of a number, with the key.
int Aufgaben(velorin::TFormat format, std::optional<std::uint64_t> anzahl,
             const std::optional<std::string>& nummer, std::optional<velorin::TAufgabenTyp> typ,
             std::optional<std::uint64_t> seed) {
    using namespace velorin;
    TRechner rechner;
    std::string puffer;
    // Collects output and writes it in blocks: only when the whole rest is asked for, or once the
    // buffer holds 65536 bytes. Memory stays bounded even for a million problems.
    const auto schreiben = [&puffer](bool alles) {
        if (!alles && puffer.size() < 65536) return;
        std::fwrite(puffer.data(), 1, puffer.size(), stdout);
        puffer.clear();
    };
    if (nummer) {
        TAufgabenTyp art{};
        std::uint32_t s = 0;
        // The second part of the number must be below SeedAnzahl, otherwise it is a usage error.
        if (!AufgabenNummerLesen(*nummer, art, s) || s >= SeedAnzahl)
            return Aufruffehler("Ungültige Aufgabennummer \"" + *nummer +
                                "\" (erwartet z. B. 3-4812: Art 1 bis 6, Nummer 0 bis 9999).");
        // With no seed, the text form prints no header, and the JSON form has no "seed" member.
        TBlattSchreiber blatt(format, std::nullopt, 1);
        // One after another: the end prints the key the problem has just added.
        puffer = blatt.Anfang();
        puffer += blatt.Aufgabe(AufgabeErzeugen(art, s, rechner));
        puffer += blatt.Ende();
        schreiben(true);
        // Exit code 1 when stdout cannot be flushed, for example when the output cannot be
        // written.
        return std::fflush(stdout) == 0 ? 0 : 1;
    }
    // Without a seed the clock gives one; the sheet names it, so it can be made again.
    const std::uint64_t blattSeed =
        seed ? *seed
             : static_cast<std::uint64_t>(
                   std::chrono::system_clock::now().time_since_epoch().count()) %
                   1000000;
    // CSV has no header in which to name the seed, so the seed is given on stderr; text and JSON
    // put it in Anfang.
    if (!seed && format == TFormat::Csv)
        std::cerr << "Hinweis: Seed " << blattSeed << " (mit --seed " << blattSeed
                  << " entsteht dasselbe Blatt).\n";
    // Here anzahl must be set: Uebung is only called when Anzahl or Nummer is set, and the Nummer
    // case has already returned.
    TBlattSchreiber blatt(format, blattSeed, *anzahl);
    puffer = blatt.Anfang();
    for (std::uint64_t i = 0; i < *anzahl; ++i) {
        // Each problem depends only on typ, the sheet seed and its index i. The same calculator is
        // reused for every problem.
        puffer += blatt.Aufgabe(Blattaufgabe(typ, blattSeed, i, rechner));
        schreiben(false);
    }
    puffer += blatt.Ende();
    schreiben(true);
    return std::fflush(stdout) == 0 ? 0 : 1;
}

// What the command line asks for.
struct TAufruf {
    std::vector<velorin::TSchritt> Schritte;
    std::string Png, Ini;
    // The default drawing size, the same as in the help text.
    int Breite = 364, Hoehe = 442;
    std::optional<velorin::TFormat> Format;
    std::optional<std::uint64_t> Anzahl, Seed; // --aufgaben, --seed
    std::optional<std::string> Nummer;         // --aufgabe
    std::optional<velorin::TAufgabenTyp> Typ;
    // Set separately because "--typ gemischt" leaves Typ empty but must still count as given for
    // the conflict checks.
    bool TypGegeben = false;
};

// The options that take the next argument as their value. The list must match the branches of
// WertLesen, whose final else treats every other option as --seed.
bool HatWert(const std::string& arg) {
    return arg == "--png" || arg == "--ini" || arg == "--size" || arg == "--format" ||
           arg == "--aufgaben" || arg == "--aufgabe" || arg == "--typ" || arg == "--seed";
}

// Takes the value of an option that has one; the exit code of a usage error, if it is one.
std::optional<int> WertLesen(const std::string& arg, const std::string& wert, TAufruf& a) {
    using namespace velorin;
    if (arg == "--png") {
        // An empty --png value is refused, but an empty --ini value is accepted and then counts as
        // no settings file.
        if (wert.empty()) return Aufruffehler("Nach --png fehlt der Dateiname.");
        a.Png = wert;
    } else if (arg == "--ini") {
        a.Ini = wert;
    } else if (arg == "--size") {
        if (!GroesseLesen(wert, a.Breite, a.Hoehe))
            return Aufruffehler("Ungültige Größe \"" + wert +
                                "\" (erwartet z. B. 364x442, Breite und Höhe je 1 bis " +
                                std::to_string(PngMaximal) + ").");
    } else if (arg == "--format") {
        a.Format = FormatAusText(wert);
        if (!a.Format)
            return Aufruffehler("Unbekanntes Format \"" + wert + "\" (möglich: text, csv, json).");
    } else if (arg == "--aufgaben") {
        a.Anzahl = GanzzahlLesen(wert);
        // Zero and counts above AufgabenMaximal are refused, as are texts that are not whole
        // numbers.
        if (!a.Anzahl || *a.Anzahl < 1 || *a.Anzahl > AufgabenMaximal)
            return Aufruffehler("Ungültige Anzahl \"" + wert + "\" (1 bis " +
                                std::to_string(AufgabenMaximal) + ").");
    } else if (arg == "--aufgabe") {
        // Only stored here; the number is checked in Aufgaben.
        a.Nummer = wert;
    } else if (arg == "--typ") {
        a.TypGegeben = true;
        if (wert != "gemischt") {
            a.Typ = TypAusText(wert);
            if (!a.Typ)
                return Aufruffehler("Unbekannte Aufgabenart \"" + wert +
                                    "\" (1 bis 6, ihr Name oder gemischt).");
        }
    } else {
        // The last branch is --seed, because HatWert admits no other option.
        a.Seed = GanzzahlLesen(wert);
        if (!a.Seed)
            return Aufruffehler("Ungültiger Seed \"" + wert +
                                "\" (erwartet eine ganze Zahl ab 0).");
    }
    return std::nullopt;
}

// Reads the arguments in order into a. Returns the exit code when the program ends here: after
// the help or the version, or at the first usage error.
std::optional<int> AufrufLesen(int argc, char** argv, TAufruf& a) {
    // Arguments are handled left to right. A later option of the same name overwrites an earlier
    // one, and --help or --version ends the program only if no usage error comes before it.
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--help") {
            std::string text = Hilfe;
            text.replace(text.find("%MAX%"), 5, std::to_string(PngMaximal));
            std::cout << text;
            return 0;
        }
        if (arg == "--version") {
            std::cout << "velorin-calc " VELORIN_VERSION "\n";
            return 0;
        }
        if (HatWert(arg)) {
            if (i + 1 >= argc) return Aufruffehler("Nach " + arg + " fehlt der Wert.");
            // ++i consumes the value, so the loop does not read it again as a step.
            if (const std::optional<int> ende = WertLesen(arg, argv[++i], a)) return ende;
            continue;
        }
        // Any other word that starts with "--" is an error; everything else is parsed as a step.
        if (arg.rfind("--", 0) == 0) return Aufruffehler("Unbekannte Option \"" + arg + "\".");
        velorin::TSchritt s;
        std::string fehler;
        if (!velorin::SchrittLesen(arg, s, fehler)) return Aufruffehler(fehler);
        a.Schritte.push_back(s);
    }
    return std::nullopt;
}

// --aufgaben or --aufgabe: a sheet or one problem; nothing of the step mode goes with them.
int Uebung(const TAufruf& a) {
    // The two exercise modes exclude each other and the step-mode inputs; each conflict ends with
    // exit code 2 before anything is printed.
    if (a.Anzahl && a.Nummer)
        return Aufruffehler("--aufgaben und --aufgabe schließen einander aus.");
    if (!a.Schritte.empty() || !a.Png.empty() || !a.Ini.empty())
        return Aufruffehler("Übungsaufgaben nehmen keine Schritte und kein --png, --size "
                            "oder --ini.");
    if (a.Nummer && (a.TypGegeben || a.Seed))
        return Aufruffehler("--typ und --seed gelten nur mit --aufgaben; die Nummer der "
                            "Aufgabe enthält beides.");
    // The text form is the default when --format is not given.
    return Aufgaben(a.Format.value_or(velorin::TFormat::Text), a.Anzahl, a.Nummer, a.Typ, a.Seed);
}

#ifdef VELORIN_MIT_PNG
// --png: the triangle as the window draws it, in the colours of --ini where that can be read.
int PngSchreiben(const velorin::TRechner& rechner, const TAufruf& a) {
    using namespace velorin;
    std::string fehler;
    // An unreadable settings file only gives a warning; the drawing is still made, in the default
    // colours.
    const std::string grund = a.Ini.empty() ? std::string() : NichtLesbar(a.Ini);
    if (!grund.empty())
        std::cerr << "Hinweis: Die Einstellungsdatei " << a.Ini << " kann nicht gelesen werden ("
                  << grund << "); es gelten die Standardfarben.\n";
    // Drawing needs the direction and size of all three vectors. Without them the exit code is 1,
    // not a usage error.
    if (!IstZeichenbar(rechner.EingabeStatus())) {
        std::cerr << "Das Dreieck kann nicht gezeichnet werden: Richtung und Betrag von "
                     "Eigen-, Wind- und Grundgeschwindigkeit müssen bekannt sein.\n";
        return 1;
    }
    if (!DreieckAlsPng(rechner.Werte(), rechner.EingabeStatus(), a.Breite, a.Hoehe, a.Ini, a.Png,
                       fehler)) {
        std::cerr << fehler << '\n';
        return 1;
    }
    return 0;
}
#endif

// The steps one after another, then the sixteen fields and, with --png, the drawing.
int Schrittmodus(const TAufruf& a) {
    using namespace velorin;
    // In step mode, a "--typ gemischt" also counts as given because of TypGegeben.
    if (a.TypGegeben || a.Seed) return Aufruffehler("--typ und --seed gelten nur mit --aufgaben.");
    if (a.Format == TFormat::Csv)
        return Aufruffehler("Die Felder gibt es als text oder json, nicht als csv.");
#ifndef VELORIN_MIT_PNG
    // A build without PNG support refuses --png as a usage error, before any step runs.
    if (!a.Png.empty()) return Aufruffehler("Dieser Build kann keine PNG-Dateien schreiben.");
#endif

    TRechner rechner;
    int ergebnis = 0;
    // Every step runs even after one has failed; any failure makes the exit code 1.
    for (const TSchritt& s : a.Schritte)
        if (!SchrittAusfuehren(rechner, s, std::cerr)) ergebnis = 1;
    // The fields are printed and flushed before the hint and any PNG error, so the stdout output
    // is complete whatever happens next.
    std::cout << (a.Format == TFormat::Json ? ZustandJson(rechner) : Zustand(rechner));
    std::cout.flush();
    if (!rechner.Hinweis().empty()) std::cerr << "Hinweis: " << rechner.Hinweis() << '\n';
#ifdef VELORIN_MIT_PNG
    if (!a.Png.empty() && PngSchreiben(rechner, a) != 0) return 1;
#endif
    return ergebnis;
}

} // namespace

int main(int argc, char** argv) {
    TAufruf aufruf;
    if (const std::optional<int> ende = AufrufLesen(argc, argv, aufruf)) return *ende;
    // Either exercise option selects exercise mode; otherwise the steps are run, even when there
    // are none.
    if (aufruf.Anzahl || aufruf.Nummer) return Uebung(aufruf);
    return Schrittmodus(aufruf);
}
