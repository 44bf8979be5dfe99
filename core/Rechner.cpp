/*
 * Holds the calculator's values, statuses and field texts, and runs every user action through
 * NeuBerechnen. Leaving a field, a unit change or the reset edit FEingabeStatus and FWerte, which
 * the solver reads and writes through the pointers it got in the constructor. After each such edit
 * the solver runs, a drawing snapshot is taken once the triangle is complete, the texts are
 * rewritten and the strong-wind hint is rebuilt. Speeds are held in knots; the unit lists convert
 * only on entry and on display.
 */
#include "core/Rechner.h"

#include "core/Einheiten.h"
#include "core/Normieren.h"
#include "core/Regeln.h"
#include "core/Textform.h"

#include <cmath>

namespace velorin {

bool IstZeichenbar(const TEingabeStatus& status) {
    for (const TFeldNamen f : {VeR, VeG, VwR, VwG, VgR, VgG})
        if (!IstBekannt(status[f])) return false;
    return true;
}

// Linear search over the five speed fields; every other field gives -1, which Anzeigetext uses to
// pick the angle format.
int EinheitListe(TFeldNamen f) {
    for (std::size_t i = 0; i < EinheitFelder.size(); ++i)
        if (EinheitFelder[i] == f) return static_cast<int>(i);
    return -1;
}

namespace {
// Directions go to [0, 360) and signed angles to [-180, 180): a direction of -10 becomes 350, an
// angle of 190 becomes -170. Speeds pass unchanged.
float EingabeNormalisieren(TFeldNamen f, float wert) {
    switch (FeldArt(f)) {
    case TFeldArt::Richtung:
        return Normiere360(wert);
    case TFeldArt::Winkel:
        return Normiere180(wert);
    case TFeldArt::Geschwindigkeit:
        break;
    }
    return wert;
}
} // namespace

TRechner::TRechner()
    : FRechenverfahren(std::make_unique<TRechenVerfahren>(&FEingabeStatus, &FWerte)) {
    for (const TRegel& r : Regeln())
        FRechenverfahren->Add(r.Proc, r.NotwEingaben, r.Ausgaben);
    NeuBerechnen();
}

const std::string& TRechner::mmoChange(TFeldNamen f, std::string_view text) {
    FTexte[f] = Filtern(text);
    return FTexte[f];
}

TVerlassenErgebnis TRechner::FeldVerlassen(TFeldNamen f) {
    if (!FRechenverfahren) return {};
    // The snapshot lets an unreadable text restore every status; FWerte needs none because it is
    // written only after a successful parse.
    const TEingStatus vorher = FEingabeStatus[f];
    const TEingabeStatus statusVorher = FEingabeStatus;

    bool zeichnungLoeschen = false;
    if (vorher == CI_Ergebnis) {
        // Leaving a computed field makes it the only entry.
        AlleStatusSetzen(CI_EingMoeglich);
        zeichnungLoeschen = true;
    } else if (vorher == CI_Eingegeben) {
        for (auto& s : FEingabeStatus)
            if (s == CI_Ergebnis) s = CI_Undef;
    }

    const std::string& text = FTexte[f];
    if (text.empty()) {
        if (FEingabeStatus[f] == CI_Eingegeben) FEingabeStatus[f] = CI_Undef;
    } else {
        float wert = 0.0f;
        if (!ZahlLesen(text, wert)) {
            FEingabeStatus = statusVorher;
            return {false, KeinGleitkommawert(text)};
        }
        FEingabeStatus[f] = CI_Eingegeben;
        const int liste = EinheitListe(f);
        if (liste >= 0) wert = UmrechnenInKnoten(FEinheiten[static_cast<std::size_t>(liste)], wert);
        FWerte[f] = EingabeNormalisieren(f, wert);
    }
    // The drawing is dropped only after the new entry was accepted, so a failed parse keeps the
    // old drawing.
    if (zeichnungLoeschen) FZeichnung.Vorhanden = false;
    NeuBerechnen();
    return {};
}

void TRechner::cbVGSelect(int liste, int index) {
    if (liste < 0 || liste >= static_cast<int>(EinheitFelder.size())) return;
    FEinheiten[static_cast<std::size_t>(liste)] = index;
    const TFeldNamen f = EinheitFelder[static_cast<std::size_t>(liste)];
    // The stored value stays in knots, so no solver run is needed; unknown fields keep their empty
    // text.
    if (IstBekannt(FEingabeStatus[f])) FTexte[f] = Anzeigetext(f);
    // The sentence names speeds in the units chosen.
    FHinweis = StarkwindHinweis();
}

void TRechner::btnZurueckSetzenClick() {
    if (!FRechenverfahren) return;
    AlleStatusSetzen(CI_EingMoeglich);
    FZeichnung.Vorhanden = false;
    NeuBerechnen();
}

void TRechner::AlleStatusSetzen(TEingStatus status) {
    FEingabeStatus.fill(status);
}

void TRechner::NeuBerechnen() {
    if (!FRechenverfahren) return;
    FRechenverfahren->Rechnen();
    // When the entries no longer give the triangle, the previous snapshot stays; in this file only
    // the reset and leaving a computed field clear it.
    if (IstZeichenbar(FEingabeStatus)) {
        FZeichnung.Vorhanden = true;
        FZeichnung.Werte = FWerte;
        FZeichnung.Status = FEingabeStatus;
    }
    for (const TFeldNamen f : Anzeigereihenfolge) {
        if (IstBekannt(FEingabeStatus[f]))
            FTexte[f] = Anzeigetext(f);
        else
            FTexte[f].clear();
    }
    FHinweis = StarkwindHinweis();
}

std::string TRechner::Geschwindigkeit(TFeldNamen f, double knoten) const {
    // f must be one of EinheitFelder; an unknown unit index falls back to the name at position 0.
    const int einheit = FEinheiten[static_cast<std::size_t>(EinheitListe(f))];
    const bool bekannt = einheit >= 0 && einheit < EinheitAnzahl;
    return GeschwindigkeitAlsText(UmrechnenAusKnoten(einheit, static_cast<float>(knoten))) + " " +
           std::string(EinheitNamen[bekannt ? static_cast<std::size_t>(einheit) : 0]);
}

std::string TRechner::StarkwindHinweis() const {
    // Airspeed, wind and course are known, yet neither heading nor ground speed follow: the
    // rule for them found the wind stronger than the airspeed.
    for (const TFeldNamen f : {VeG, VwR, VwG, VgR})
        if (!IstBekannt(FEingabeStatus[f])) return {};
    if (IstBekannt(FEingabeStatus[VeR]) || IstBekannt(FEingabeStatus[VgG])) return {};
    const double eigen = FWerte[VeG], wind = FWerte[VwG];
    // The test is also false for NaN values, so no hint is built from them.
    if (!(eigen >= 0.0 && eigen < wind)) return {};

    constexpr double Grad = 3.14159265358979323846 / 180.0;
    // Example: wind 30 from 090, course 000, airspeed 20 gives an angle of 90 degrees; the
    // crosswind of 30 exceeds 20, so there is no solution. Wind from 000 gives crosswind 0 and
    // headwind 30, so no solution from ahead. Wind from 180 gives headwind -30, so two solutions.
    const double winkel = (static_cast<double>(FWerte[VwR]) - FWerte[VgR]) * Grad;
    const double seitenwind = std::fabs(wind * std::sin(winkel));
    const double gegenwind = wind * std::cos(winkel);
    // Short enough for the status bar of the window in its design size.
    const std::string eigenText =
        " ist stärker als die Eigengeschwindigkeit (" + Geschwindigkeit(VeG, eigen) + ")";
    if (seitenwind > eigen)
        return "Keine Lösung: Der Seitenwind (" + Geschwindigkeit(VwG, seitenwind) + ")" +
               eigenText + ".";
    // The crosswind can be held; what is left of the wind decides for both headings at once.
    if (gegenwind > 0.0)
        return "Keine Lösung: Der Wind (" + Geschwindigkeit(VwG, wind) + ")" + eigenText +
               " und kommt von vorn.";
    return "Zwei Lösungen: Der Wind (" + Geschwindigkeit(VwG, wind) + ")" + eigenText +
           "; Velorin zeigt keine.";
}

std::string TRechner::Anzeigetext(TFeldNamen f) const {
    const int liste = EinheitListe(f);
    // Directions and angles carry no unit; speeds are converted from knots into the field's chosen
    // unit.
    if (liste < 0) return WinkelAlsText(3, 2, FWerte[f]);
    return GeschwindigkeitAlsText(
        UmrechnenAusKnoten(FEinheiten[static_cast<std::size_t>(liste)], FWerte[f]));
}

} // namespace velorin
