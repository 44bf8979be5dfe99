/*
 * Parses the command-line step words into TSchritt values and replays them on a TRechner through
 * the same handlers the window's events call. Zustand then dumps the fields as tab-separated
 * lines. Parsing only checks names and units; disabled fields and non-numeric text are caught when
 * a step is run.
 */
#include "app/calc/Schritte.h"

#include "core/Einheiten.h"

namespace velorin {

bool SchrittLesen(const std::string& arg, TSchritt& schritt, std::string& fehler) {
    // Resets the output first, so a bare NAME keeps the default kind Klick and no text or unit is
    // left over from an earlier call.
    schritt = TSchritt{};
    if (arg == "reset") {
        schritt.Art = TSchritt::TArt::Zuruecksetzen;
        return true;
    }
    std::string name = arg;
    const auto gleich = arg.find('=');
    const auto doppelpunkt = arg.find(':');
    // '=' is tested before ':', so "VeR=a:b" is an input with the text "a:b"; "VeG=" types an
    // empty text.
    if (gleich != std::string::npos) {
        name = arg.substr(0, gleich);
        schritt.Art = TSchritt::TArt::Eingabe;
        schritt.Text = arg.substr(gleich + 1);
    } else if (doppelpunkt != std::string::npos) {
        name = arg.substr(0, doppelpunkt);
        schritt.Art = TSchritt::TArt::Einheit;
        const std::string einheit = arg.substr(doppelpunkt + 1);
        schritt.Einheit = EinheitAusName(einheit);
        if (schritt.Einheit < 0) {
            fehler = "Unbekannte Einheit \"" + einheit + "\" (möglich: kt, km/h, MPH, m/s).";
            return false;
        }
    }
    // For a click, name is still the whole argument.
    if (!FeldAusName(name, schritt.Feld)) {
        fehler = "Unbekannter Schritt oder Feldname \"" + arg + "\".";
        return false;
    }
    // A unit step is valid only on fields that have a unit list.
    if (schritt.Art == TSchritt::TArt::Einheit && EinheitListe(schritt.Feld) < 0) {
        fehler = "Das Feld " + name + " hat keine Einheitenliste (nur VeG, VwG, VgG, SW, GW).";
        return false;
    }
    return true;
}

bool SchrittAusfuehren(TRechner& rechner, const TSchritt& schritt, std::ostream& fehler) {
    switch (schritt.Art) {
    case TSchritt::TArt::Zuruecksetzen:
        rechner.btnZurueckSetzenClick();
        return true;
    case TSchritt::TArt::Einheit:
        rechner.cbVGSelect(EinheitListe(schritt.Feld), schritt.Einheit);
        return true;
    case TSchritt::TArt::Eingabe:
    case TSchritt::TArt::Klick:
        break;
    }
    // A field with status CI_Undef is refused before anything is typed, so its text stays
    // unchanged.
    if (rechner.EingabeStatus()[schritt.Feld] == CI_Undef) {
        fehler << "Das Feld " << FeldName(schritt.Feld)
               << " ist gesperrt und nimmt keine Eingabe an; Schritt übersprungen.\n";
        return false;
    }
    // Only an input step types text; both input and click steps then leave the field, which is
    // where the value is checked and the other fields are computed.
    if (schritt.Art == TSchritt::TArt::Eingabe) rechner.mmoChange(schritt.Feld, schritt.Text);
    const TVerlassenErgebnis e = rechner.FeldVerlassen(schritt.Feld);
    if (!e.Ok) {
        fehler << e.Meldung << '\n';
        return false;
    }
    return true;
}

std::string Zustand(const TRechner& rechner) {
    std::string s;
    for (int i = 0; i < FeldAnzahl; ++i) {
        const auto f = static_cast<TFeldNamen>(i);
        s += FeldName(f);
        s += '\t';
        s += StatusName(rechner.EingabeStatus()[f]);
        s += '\t';
        s += rechner.Text(f);
        s += '\n';
    }
    return s;
}

} // namespace velorin
