#include "uebung/Aufgaben.h"

#include "core/Rechner.h"
#include "core/Zeichenketten.h"

#include <cmath>
#include <cstdio>
#include <stdexcept>

namespace velorin {

namespace {

// SplitMix64: small, fast and the same on every platform, so a number gives the same problem
// everywhere (the standard library's distributions are not specified to that degree).
class TZufall {
public:
    explicit TZufall(std::uint64_t saat) : FZustand(saat) {}

    std::uint64_t Naechste() {
        std::uint64_t z = (FZustand += 0x9E3779B97F4A7C15u);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9u;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBu;
        return z ^ (z >> 31);
    }

    // A whole number from von to bis, both included.
    long Zahl(long von, long bis) {
        const auto spanne = static_cast<std::uint64_t>(bis - von + 1);
        return von + static_cast<long>(Naechste() % spanne);
    }

private:
    std::uint64_t FZustand;
};

constexpr long EigenMin = 70;
constexpr long EigenMax = 180;
constexpr long WindMax = 40;
// Calm makes no exercise, and a wind asked for needs a direction worth asking.
constexpr long WindMin = 5;
constexpr long MissweisungMax = 15;
constexpr long DeviationMax = 5;
// Enough for every seed: the draws are chosen so that almost every first try fits.
constexpr int Versuche = 64;

// Types the value into the field and leaves it, as a student would; false where the window
// would not let him (a blocked field) or the text were refused.
bool Eingeben(TRechner& rechner, TFeldNamen feld, long wert) {
    if (rechner.EingabeStatus()[feld] == CI_Undef) return false;
    rechner.mmoChange(feld, std::to_string(wert));
    return rechner.FeldVerlassen(feld).Ok;
}

bool Berechnet(const TRechner& rechner, TFeldNamen feld) {
    return rechner.EingabeStatus()[feld] == CI_Ergebnis && std::isfinite(rechner.Werte()[feld]);
}

long Gerundet(float wert) {
    return std::lround(static_cast<double>(wert));
}

// 1 to 360: the way directions are spoken, north as 360.
long Richtung(long grad) {
    const long r = ((grad % 360) + 360) % 360;
    return r == 0 ? 360 : r;
}

struct TZiehung {
    long Kurs, Eigen, WindRichtung, WindStaerke, Missweisung, Deviation;
};

// windMin 0 draws from the whole range; a light wind then makes the attempt fail, so that the
// numbers drawn so far keep their problems.
TZiehung Ziehen(TZufall& z, long windMin) {
    TZiehung d{};
    d.Kurs = z.Zahl(1, 360);
    d.Eigen = z.Zahl(EigenMin, EigenMax);
    // Less than half the airspeed: one heading holds the course, and only one.
    d.WindStaerke = z.Zahl(windMin, std::min(WindMax, (d.Eigen - 1) / 2));
    d.WindRichtung = z.Zahl(1, 36) * 10;
    d.Missweisung = z.Zahl(-MissweisungMax, MissweisungMax);
    d.Deviation = z.Zahl(-DeviationMax, DeviationMax);
    return d;
}

// Enters the givens in order and reads the asked fields back; false when the model computed
// one of them not.
bool Loesen(TAufgabe& a, TRechner& rechner) {
    if (!GegebeneEingeben(rechner, a)) return false;
    for (TAufgabenWert& g : a.Gesucht) {
        if (!Berechnet(rechner, g.Feld)) return false;
        g.Wert = rechner.Werte()[g.Feld];
    }
    return true;
}

void Setzen(TAufgabe& a, std::initializer_list<std::pair<TFeldNamen, long>> gegeben,
            std::initializer_list<TFeldNamen> gesucht) {
    a.Gegeben.clear();
    for (const auto& [feld, wert] : gegeben)
        a.Gegeben.push_back({feld, static_cast<float>(wert)});
    a.Gesucht.clear();
    for (const TFeldNamen feld : gesucht)
        a.Gesucht.push_back({feld, 0.0f});
}

// The ground vector for a course flown with this airspeed and wind, from the model.
bool Grundvektor(TRechner& rechner, const TZiehung& d, float& steuerkurs, float& grund) {
    rechner.btnZurueckSetzenClick();
    if (!Eingeben(rechner, VgR, d.Kurs) || !Eingeben(rechner, VeG, d.Eigen) ||
        !Eingeben(rechner, VwR, d.WindRichtung) || !Eingeben(rechner, VwG, d.WindStaerke) ||
        !Berechnet(rechner, VeR) || !Berechnet(rechner, VgG))
        return false;
    steuerkurs = rechner.Werte()[VeR];
    grund = rechner.Werte()[VgG];
    return true;
}

bool Versuch(TAufgabe& a, TZufall& z, TRechner& rechner) {
    switch (a.Typ) {
    case TAufgabenTyp::Steuerkurs: {
        const TZiehung d = Ziehen(z, 0);
        if (d.WindStaerke < WindMin) return false;
        Setzen(a, {{VgR, d.Kurs}, {VeG, d.Eigen}, {VwR, d.WindRichtung}, {VwG, d.WindStaerke}},
               {VeR, Luv, VgG});
        return Loesen(a, rechner);
    }
    case TAufgabenTyp::Wind: {
        // What the student observes in flight, rounded as instruments are read.
        const TZiehung d = Ziehen(z, WindMin);
        float steuerkurs = 0, grund = 0;
        if (!Grundvektor(rechner, d, steuerkurs, grund)) return false;
        Setzen(a,
               {{VeR, Richtung(Gerundet(steuerkurs))},
                {VeG, d.Eigen},
                {VgR, d.Kurs},
                {VgG, Gerundet(grund)}},
               {VwR, VwG});
        return Loesen(a, rechner) && a.Gesucht[1].Wert >= 1.0f;
    }
    case TAufgabenTyp::Eigengeschwindigkeit: {
        const TZiehung d = Ziehen(z, 0);
        if (d.WindStaerke < WindMin) return false;
        float steuerkurs = 0, grund = 0;
        if (!Grundvektor(rechner, d, steuerkurs, grund)) return false;
        Setzen(a,
               {{VgR, d.Kurs}, {VgG, Gerundet(grund)}, {VwR, d.WindRichtung}, {VwG, d.WindStaerke}},
               {VeR, VeG});
        if (!Loesen(a, rechner)) return false;
        const long eigen = Gerundet(a.Gesucht[1].Wert);
        return eigen >= EigenMin && eigen <= EigenMax;
    }
    case TAufgabenTyp::Seitenwind: {
        const long piste = z.Zahl(1, 360);
        // A wind within eight tens of degrees of the runway's own tens (at most 85 degrees off
        // the runway): the tower does not land you downwind.
        const long wind =
            Richtung((Gerundet(static_cast<float>(piste) / 10.0f) + z.Zahl(-8, 8)) * 10);
        Setzen(a, {{VgR, piste}, {VwR, wind}, {VwG, z.Zahl(WindMin, WindMax)}}, {SW, GW});
        return Loesen(a, rechner);
    }
    case TAufgabenTyp::Kompasskurs:
    case TAufgabenTyp::Gegenkurs: {
        // The same flight; the deviation is the outbound heading's or the return leg's.
        const bool gegenkurs = a.Typ == TAufgabenTyp::Gegenkurs;
        const TZiehung d = Ziehen(z, 0);
        if (d.WindStaerke < WindMin) return false;
        Setzen(a,
               {{VgR, d.Kurs},
                {VeG, d.Eigen},
                {VwR, d.WindRichtung},
                {VwG, d.WindStaerke},
                {MW, d.Missweisung},
                {gegenkurs ? DevU : Dev, d.Deviation}},
               {});
        a.Gesucht = gegenkurs ? std::vector<TAufgabenWert>{{KSKU, 0.0f}}
                              : std::vector<TAufgabenWert>{{MwSK, 0.0f}, {KSK, 0.0f}};
        return Loesen(a, rechner);
    }
    }
    return false;
}

std::uint64_t Mischen(std::uint64_t x) {
    TZufall z(x);
    return z.Naechste();
}

std::string Grad(long wert) {
    char puffer[16];
    std::snprintf(puffer, sizeof puffer, "%03ld°", Richtung(wert));
    return puffer;
}

std::string MitVorzeichen(long wert, const char* einheit) {
    if (wert == 0) return std::string("0") + einheit;
    return (wert > 0 ? "+" : "\u2212") + std::to_string(std::labs(wert)) + einheit;
}

const TAufgabenWert& Wert(const TAufgabe& a, TFeldNamen feld) {
    for (const TAufgabenWert& w : a.Gegeben)
        if (w.Feld == feld) return w;
    throw std::logic_error("Aufgabe ohne gegebenes Feld");
}

std::string G(const TAufgabe& a, TFeldNamen feld) {
    return GegebenText(Wert(a, feld));
}

} // namespace

namespace {

struct TTypText {
    std::string_view Name; // for lists and sheets
    std::string_view Wort; // for velorin-calc's --typ
};

// In the order of the kinds' numbers.
constexpr TTypText TypTexte[AufgabenTypAnzahl] = {
    {"Steuerkurs, Luvwinkel und Grundgeschwindigkeit", "steuerkurs"},
    {"Wind aus Steuerkurs und Kurs", "wind"},
    {"Steuerkurs und Eigengeschwindigkeit", "eigengeschwindigkeit"},
    {"Seiten- und Gegenwind an der Piste", "seitenwind"},
    {"Missweisender und Kompasssteuerkurs", "kompasskurs"},
    {"Kompasssteuerkurs für den Gegenkurs", "gegenkurs"},
};

const TTypText& TypText(TAufgabenTyp typ) {
    return TypTexte[static_cast<std::size_t>(typ) - 1];
}

} // namespace

std::string_view TypName(TAufgabenTyp typ) {
    return TypText(typ).Name;
}

std::string_view TypWort(TAufgabenTyp typ) {
    return TypText(typ).Wort;
}

std::optional<TAufgabenTyp> TypAusText(std::string_view text) {
    for (int i = 1; i <= AufgabenTypAnzahl; ++i) {
        const auto typ = static_cast<TAufgabenTyp>(i);
        if (GleichOhneFall(text, TypWort(typ)) || text == std::to_string(i)) return typ;
    }
    return std::nullopt;
}

TAufgabe AufgabeErzeugen(TAufgabenTyp typ, std::uint32_t seed, TRechner& rechner) {
    TAufgabe a;
    a.Typ = typ;
    a.Seed = seed % SeedAnzahl;
    TZufall z(Mischen((static_cast<std::uint64_t>(typ) << 32) | a.Seed));
    for (int i = 0; i < Versuche; ++i)
        if (Versuch(a, z, rechner)) return a;
    // Every number in range is checked by the tests; this is unreachable with the model as is.
    throw std::logic_error("Aufgabe " + AufgabenNummer(a) + " hat keine Lösung");
}

TAufgabe AufgabeErzeugen(TAufgabenTyp typ, std::uint32_t seed) {
    TRechner rechner;
    return AufgabeErzeugen(typ, seed, rechner);
}

bool GegebeneEingeben(TRechner& rechner, const TAufgabe& aufgabe) {
    rechner.btnZurueckSetzenClick();
    for (const TAufgabenWert& g : aufgabe.Gegeben)
        if (!Eingeben(rechner, g.Feld, Gerundet(g.Wert))) return false;
    return true;
}

std::string AufgabenNummer(const TAufgabe& aufgabe) {
    return std::to_string(static_cast<int>(aufgabe.Typ)) + "-" + std::to_string(aufgabe.Seed);
}

bool AufgabenNummerLesen(std::string_view text, TAufgabenTyp& typ, std::uint32_t& seed) {
    text = Trimmen(text);
    constexpr std::string_view Vorn = "Aufgabe";
    if (GleichOhneFall(text.substr(0, Vorn.size()), Vorn)) text.remove_prefix(Vorn.size());
    text = Trimmen(text);
    const std::size_t strich = text.find('-');
    if (strich != 1 || text.size() < 3 || text.size() > 6) return false;
    const char t = text[0];
    if (t < '1' || t > '0' + AufgabenTypAnzahl) return false;
    std::uint32_t s = 0;
    for (const char c : text.substr(2)) {
        if (c < '0' || c > '9') return false;
        s = s * 10 + static_cast<std::uint32_t>(c - '0');
    }
    typ = static_cast<TAufgabenTyp>(t - '0');
    seed = s;
    return true;
}

TAufgabe Blattaufgabe(std::optional<TAufgabenTyp> typ, std::uint64_t blattSeed, std::uint64_t i,
                      TRechner& rechner) {
    const std::uint64_t h = Mischen(blattSeed * 0x100000001B3u + i);
    const TAufgabenTyp t =
        typ ? *typ
            : static_cast<TAufgabenTyp>(1 + (h % static_cast<std::uint64_t>(AufgabenTypAnzahl)));
    return AufgabeErzeugen(t, static_cast<std::uint32_t>((h >> 16) % SeedAnzahl), rechner);
}

std::string GegebenText(const TAufgabenWert& wert) {
    const long w = Gerundet(wert.Wert);
    switch (wert.Feld) {
    case MW:
        if (w == 0) return "0°";
        return std::to_string(std::labs(w)) + (w > 0 ? "° Ost" : "° West");
    case Dev:
    case DevU:
        return MitVorzeichen(w, "°");
    default:
        break;
    }
    if (FeldArt(wert.Feld) == TFeldArt::Geschwindigkeit) return std::to_string(w) + " kt";
    if (FeldArt(wert.Feld) == TFeldArt::Richtung) return Grad(w);
    return MitVorzeichen(w, "°");
}

std::string AufgabenText(const TAufgabe& a) {
    const auto flug = [&a] {
        return "Sie fliegen mit einer Eigengeschwindigkeit von " + G(a, VeG) +
               " einen rechtweisenden Kurs von " + G(a, VgR) + ". ";
    };
    switch (a.Typ) {
    case TAufgabenTyp::Steuerkurs:
        return flug() + "Der Wind kommt aus " + G(a, VwR) + " mit " + G(a, VwG) +
               ". Ermitteln Sie den rechtweisenden Steuerkurs, den Luvwinkel und die "
               "Grundgeschwindigkeit.";
    case TAufgabenTyp::Wind:
        return "Sie steuern mit einer Eigengeschwindigkeit von " + G(a, VeG) +
               " einen rechtweisenden Steuerkurs von " + G(a, VeR) +
               ". Über Grund fliegen Sie einen rechtweisenden Kurs von " + G(a, VgR) +
               " mit einer Grundgeschwindigkeit von " + G(a, VgG) +
               ". Ermitteln Sie Richtung und Geschwindigkeit des Windes.";
    case TAufgabenTyp::Eigengeschwindigkeit:
        return "Sie wollen einen rechtweisenden Kurs von " + G(a, VgR) +
               " mit einer Grundgeschwindigkeit von " + G(a, VgG) +
               " fliegen. Der Wind kommt aus " + G(a, VwR) + " mit " + G(a, VwG) +
               ". Ermitteln Sie den rechtweisenden Steuerkurs und die nötige "
               "Eigengeschwindigkeit.";
    case TAufgabenTyp::Seitenwind: {
        // The runway's number is its direction in tens of degrees, north as 36.
        long piste = Gerundet(Wert(a, VgR).Wert / 10.0f) % 36;
        if (piste == 0) piste = 36;
        char nummer[8];
        std::snprintf(nummer, sizeof nummer, "%02ld", piste);
        return std::string("Sie landen auf der Piste ") + nummer + " (Pistenrichtung " + G(a, VgR) +
               "). Der Turm meldet Wind aus " + G(a, VwR) + " mit " + G(a, VwG) +
               ". Ermitteln Sie die Seitenwindkomponente und die Gegenwindkomponente.";
    }
    case TAufgabenTyp::Kompasskurs:
        return flug() + "Der Wind kommt aus " + G(a, VwR) + " mit " + G(a, VwG) +
               ". Die Missweisung beträgt " + G(a, MW) + ", die Deviation auf diesem Steuerkurs " +
               G(a, Dev) +
               ". Ermitteln Sie den missweisenden Steuerkurs und den Kompasssteuerkurs.";
    case TAufgabenTyp::Gegenkurs:
        return flug() + "Der Wind kommt aus " + G(a, VwR) + " mit " + G(a, VwG) +
               ", die Missweisung beträgt " + G(a, MW) +
               ". Für den Rückflug auf dem Gegenkurs nennt die Deviationstabelle " + G(a, DevU) +
               ". Ermitteln Sie den Kompasssteuerkurs für den Gegenkurs bei gleicher "
               "Eigengeschwindigkeit, gleichem Wind und gleicher Missweisung.";
    }
    return {};
}

} // namespace velorin
