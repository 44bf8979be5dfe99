// velorin-calc: the calculator window's logic from the command line.
#include "Rechner.h"
#include "Schritte.h"

#ifdef VELORIN_MIT_PNG
#include "DreieckZeichnen.h"
#endif

#include "Systemgrund.h"

#include <cerrno>
#include <fcntl.h>
#include <iostream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

#ifdef VELORIN_MIT_PNG
// Caps the --size width and height, and fills the %MAX% mark in the help text; a build without PNG
// support still uses a fixed cap so the help and the size check stay the same.
constexpr int PngMaximal = velorin::PngGroesseMaximal;
#else
constexpr int PngMaximal = 4096;
#endif

// Carries the mark %MAX%, which main replaces with PngMaximal before printing; the exit codes
// listed at the end match what Aufruffehler and main return.
const char* const Hilfe =
    "Aufruf: velorin-calc [OPTION ...] [SCHRITT ...]\n"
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
    "Ausgabe: sechzehn Zeilen NAME<Tab>STATUS<Tab>TEXT in Feldreihenfolge.\n"
    "\n"
    "Optionen:\n"
    "  --png DATEI      das Dreieck nach den Schritten wie im Fenster zeichnen und als PNG\n"
    "                   speichern\n"
    "  --size BxH       Größe der Zeichnung in Pixeln (Vorgabe 364x442); Breite und Höhe\n"
    "                   je 1 bis %MAX%\n"
    "  --ini DATEI      Farben und Linienbreiten aus dieser Einstellungsdatei\n"
    "  --help           diese Hilfe\n"
    "  --version        Versionsangabe\n"
    "\n"
    "Rückgabewert: 0 bei Erfolg, 1 wenn ein Schritt abgewiesen wurde oder die Zeichnung\n"
    "nicht möglich war, 2 bei falschem Aufruf.\n";

// Splits at the first 'x' and requires stoi to consume each part entirely, so "364x442" gives 364
// and 442, while "364x442px", "0x10" or "5000x5" (above the cap) give false; an empty part or an
// out-of-range number throws and also gives false. breite and hoehe may already be overwritten
// when false is returned, which is harmless because main then stops.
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
    struct stat info {};
    // A path that does not exist or cannot be examined reports the reason from errno.
    if (::stat(pfad.c_str(), &info) != 0) return velorin::SystemGrund(errno);
    if (S_ISDIR(info.st_mode)) return velorin::SystemGrund(EISDIR);
    if (!S_ISREG(info.st_mode)) return velorin::KeineGewoehnlicheDatei;
    // The open only checks that the file can be read and is closed at once; the drawing reads the
    // file itself later.
    const int fd = ::open(pfad.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return velorin::SystemGrund(errno);
    ::close(fd);
    return {};
}
#endif

// Returns 2, the exit code for a wrong command line, so callers can write return
// Aufruffehler(...).
int Aufruffehler(const std::string& meldung) {
    std::cerr << "velorin-calc: " << meldung << "\nWeitere Hinweise: velorin-calc --help\n";
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    using namespace velorin;
    std::vector<TSchritt> schritte;
    std::string png, ini;
    int breite = 364, hoehe = 442;

    // Options and steps may come in any order; every step is parsed before any runs, so a
    // malformed step ends the program with 2 before anything is printed.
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
        if (arg == "--png" || arg == "--ini" || arg == "--size") {
            // The next argument is always taken as the value, even if it begins with "--".
            if (i + 1 >= argc) return Aufruffehler("Nach " + arg + " fehlt der Wert.");
            const std::string wert = argv[++i];
            if (arg == "--png") {
                if (wert.empty()) return Aufruffehler("Nach --png fehlt der Dateiname.");
                png = wert;
            } else if (arg == "--ini")
                ini = wert;
            else if (!GroesseLesen(wert, breite, hoehe))
                return Aufruffehler("Ungültige Größe \"" + wert + "\" (erwartet z. B. 364x442, " +
                                    "Breite und Höhe je 1 bis " + std::to_string(PngMaximal) +
                                    ").");
            continue;
        }
        // Any other argument starting with "--" is an unknown option; everything else must parse
        // as a step.
        if (arg.rfind("--", 0) == 0) return Aufruffehler("Unbekannte Option \"" + arg + "\".");
        TSchritt s;
        std::string fehler;
        if (!SchrittLesen(arg, s, fehler)) return Aufruffehler(fehler);
        schritte.push_back(s);
    }
#ifndef VELORIN_MIT_PNG
    // Checked only after the loop, so --help and --version still work in a build without PNG
    // support.
    if (!png.empty()) return Aufruffehler("Dieser Build kann keine PNG-Dateien schreiben.");
#endif

    TRechner rechner;
    int ergebnis = 0;
    for (const TSchritt& s : schritte)
        if (!SchrittAusfuehren(rechner, s, std::cerr)) ergebnis = 1;
    // The state is printed even when steps failed. The flush makes it appear before any later
    // messages on stderr.
    std::cout << Zustand(rechner);
    std::cout.flush();

#ifdef VELORIN_MIT_PNG
    if (!png.empty()) {
        std::string fehler;
        // An unreadable settings file only produces a hint; the drawing still goes ahead with the
        // standard colours.
        const std::string grund = ini.empty() ? std::string() : NichtLesbar(ini);
        if (!grund.empty())
            std::cerr << "Hinweis: Die Einstellungsdatei " << ini << " kann nicht gelesen werden ("
                      << grund << "); es gelten die Standardfarben.\n";
        // The state has already been printed, so this failure only changes the exit code to 1 and
        // leaves out the PNG.
        if (!IstZeichenbar(rechner.EingabeStatus())) {
            std::cerr << "Das Dreieck kann nicht gezeichnet werden: Richtung und Betrag von "
                         "Eigen-, Wind- und Grundgeschwindigkeit müssen bekannt sein.\n";
            return 1;
        }
        if (!DreieckAlsPng(rechner.Werte(), rechner.EingabeStatus(), breite, hoehe, ini, png,
                           fehler)) {
            std::cerr << fehler << '\n';
            return 1;
        }
    }
#else
    (void)breite;
    (void)hoehe;
    (void)ini;
#endif
    // Returns 0, or 1 if a step was rejected.
    return ergebnis;
}
