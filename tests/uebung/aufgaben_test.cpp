/*
 * Tests the generator of numbered navigation exercises, the parser for their numbers, the answer
 * checker and the exercise texts. The main test generates problems for every kind over a stride of
 * seeds and checks each given against its allowed range. It then solves the problem backwards with
 * a separate TRechner: Rueckwaerts clears it, types values through mmoChange and FeldVerlassen,
 * and compares the fields the model computes with the problem's values. The checker tests fix the
 * tolerance around a rounded key, including headings across north, and the inputs that count as
 * empty or unreadable.
 */
#include "uebung/Antwortpruefung.h"
#include "uebung/Aufgaben.h"

#include "core/Rechner.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>

namespace velorin {
namespace {

// Searches the givens in order. A missing field records a non-fatal failure and returns NaN, so
// any comparison using it fails as well instead of passing by chance.
float Gegeben(const TAufgabe& a, TFeldNamen f) {
    for (const TAufgabenWert& w : a.Gegeben)
        if (w.Feld == f) return w.Wert;
    ADD_FAILURE() << "kein gegebenes Feld " << FeldName(f);
    return NAN;
}

float Gesucht(const TAufgabe& a, TFeldNamen f) {
    for (const TAufgabenWert& w : a.Gesucht)
        if (w.Feld == f) return w.Wert;
    ADD_FAILURE() << "kein gesuchtes Feld " << FeldName(f);
    return NAN;
}

// Types a value with more decimals than the window shows, so the check is not blurred by the
// display's rounding.
void Tippen(TRechner& r, TFeldNamen f, float wert) {
    char text[32];
    // Four decimals with the point turned into a comma: 252.4 becomes "252,4000".
    std::snprintf(text, sizeof text, "%.4f", static_cast<double>(wert));
    for (char* c = text; *c; ++c)
        if (*c == '.') *c = ',';
    r.mmoChange(f, text);
    // Each value is typed and its field left, in that order, before the next field gets a value.
    r.FeldVerlassen(f);
}

float Wert(const TRechner& r, TFeldNamen f) {
    // A field the model has not computed counts as a failure, yet its stored value is still
    // returned so the caller's comparison runs.
    EXPECT_TRUE(IstBekannt(r.EingabeStatus()[f])) << FeldName(f);
    return r.Werte()[f];
}

double Winkelabstand(double a, double b) {
    // std::remainder against 360 lands in [-180, 180], so the absolute value is the short way
    // round: 359.9 and 0.1 give 359.8 - 360 = -0.2, a distance of 0.2.
    return std::fabs(std::remainder(a - b, 360.0));
}

// Going back: the answers typed into the model give the givens again.
void Rueckwaerts(const TAufgabe& a, TRechner& r) {
    // Clearing first keeps values from the previous problem from counting as known.
    r.btnZurueckSetzenClick();
    // These tolerances lie far below the one-degree and two-knot answer tolerance, because values
    // are typed with four decimals.
    constexpr double Grad = 0.02, Knoten = 0.02;
    switch (a.Typ) {
    // The asked VeR with the given values must reproduce the given VgR, and the computed VgG and
    // Luv must match the asked ones.
    case TAufgabenTyp::Steuerkurs:
        Tippen(r, VeR, Gesucht(a, VeR));
        Tippen(r, VeG, Gegeben(a, VeG));
        Tippen(r, VwR, Gegeben(a, VwR));
        Tippen(r, VwG, Gegeben(a, VwG));
        EXPECT_LT(Winkelabstand(Wert(r, VgR), Gegeben(a, VgR)), Grad);
        EXPECT_NEAR(Wert(r, VgG), Gesucht(a, VgG), Knoten);
        EXPECT_NEAR(Wert(r, Luv), Gesucht(a, Luv), Grad);
        break;
    // Typing the asked wind back in must reproduce the given VgR and VgG.
    case TAufgabenTyp::Wind:
        Tippen(r, VeR, Gegeben(a, VeR));
        Tippen(r, VeG, Gegeben(a, VeG));
        Tippen(r, VwR, Gesucht(a, VwR));
        Tippen(r, VwG, Gesucht(a, VwG));
        EXPECT_LT(Winkelabstand(Wert(r, VgR), Gegeben(a, VgR)), Grad);
        EXPECT_NEAR(Wert(r, VgG), Gegeben(a, VgG), Knoten);
        break;
    case TAufgabenTyp::Eigengeschwindigkeit:
        Tippen(r, VeR, Gesucht(a, VeR));
        Tippen(r, VeG, Gesucht(a, VeG));
        Tippen(r, VwR, Gegeben(a, VwR));
        Tippen(r, VwG, Gegeben(a, VwG));
        EXPECT_LT(Winkelabstand(Wert(r, VgR), Gegeben(a, VgR)), Grad);
        EXPECT_NEAR(Wert(r, VgG), Gegeben(a, VgG), Knoten);
        break;
    // Only three inputs here: VgR with the asked SW and GW must give back the given wind.
    case TAufgabenTyp::Seitenwind:
        Tippen(r, VgR, Gegeben(a, VgR));
        Tippen(r, SW, Gesucht(a, SW));
        Tippen(r, GW, Gesucht(a, GW));
        EXPECT_LT(Winkelabstand(Wert(r, VwR), Gegeben(a, VwR)), Grad);
        EXPECT_NEAR(Wert(r, VwG), Gegeben(a, VwG), Knoten);
        break;
    case TAufgabenTyp::Kompasskurs:
        // Compass heading and deviation give the magnetic heading, variation the true one;
        // with airspeed and wind that heading flies the given course.
        Tippen(r, KSK, Gesucht(a, KSK));
        Tippen(r, Dev, Gegeben(a, Dev));
        Tippen(r, MW, Gegeben(a, MW));
        EXPECT_LT(Winkelabstand(Wert(r, MwSK), Gesucht(a, MwSK)), Grad);
        Tippen(r, VeG, Gegeben(a, VeG));
        Tippen(r, VwR, Gegeben(a, VwR));
        Tippen(r, VwG, Gegeben(a, VwG));
        EXPECT_LT(Winkelabstand(Wert(r, VgR), Gegeben(a, VgR)), Grad);
        break;
    case TAufgabenTyp::Gegenkurs: {
        // The reverse compass heading gives back the outbound drift, which the airspeed and
        // wind produce on the given course.
        Tippen(r, VgR, Gegeben(a, VgR));
        Tippen(r, MW, Gegeben(a, MW));
        Tippen(r, DevU, Gegeben(a, DevU));
        Tippen(r, KSKU, Gesucht(a, KSKU));
        // The first Abt is kept before the reset clears it.
        const float abtrift = Wert(r, Abt);
        // After the reset, the second set of inputs alone must compute the same Abt.
        r.btnZurueckSetzenClick();
        Tippen(r, VgR, Gegeben(a, VgR));
        Tippen(r, VeG, Gegeben(a, VeG));
        Tippen(r, VwR, Gegeben(a, VwR));
        Tippen(r, VwG, Gegeben(a, VwG));
        EXPECT_NEAR(Wert(r, Abt), abtrift, Grad);
        break;
    }
    }
}

// Every given has to be a whole number within the range checked for its field.
void ImBereich(const TAufgabe& a) {
    for (const TAufgabenWert& g : a.Gegeben) {
        SCOPED_TRACE(FeldName(g.Feld));
        const float w = g.Wert;
        EXPECT_EQ(w, std::round(w)) << "ganze Grad und Knoten";
        switch (g.Feld) {
        case VeG:
            EXPECT_GE(w, 70);
            EXPECT_LE(w, 180);
            break;
        case VwG:
            EXPECT_GE(w, 5) << "no calm";
            EXPECT_LE(w, 40);
            // Against the airspeed, given or asked.
            if (a.Typ == TAufgabenTyp::Eigengeschwindigkeit) {
                // Here VeG is asked rather than given, so the wind is compared with the asked
                // value, one knot looser: with VeG 110, VwG must stay below 56.
                EXPECT_LT(w, Gesucht(a, VeG) / 2 + 1);
            } else if (a.Typ != TAufgabenTyp::Seitenwind) {
                EXPECT_LT(w, Gegeben(a, VeG) / 2);
            }
            break;
        case VwR:
            // VwR must be a multiple of ten and then falls through to the 1..360 check shared with
            // VgR and VeR, so north has to be given as 360.
            EXPECT_EQ(std::fmod(w, 10.0f), 0.0f) << "Wind in Zehnergraden";
            [[fallthrough]];
        case VgR:
        case VeR:
            EXPECT_GE(w, 1);
            EXPECT_LE(w, 360);
            break;
        case MW:
            EXPECT_LE(std::fabs(w), 15);
            break;
        case Dev:
        case DevU:
            EXPECT_LE(std::fabs(w), 5);
            break;
        case VgG:
            EXPECT_GT(w, 0);
            break;
        // Any field not listed here counts as a failure.
        default:
            ADD_FAILURE() << "unerwartetes gegebenes Feld";
        }
    }
    if (a.Typ == TAufgabenTyp::Eigengeschwindigkeit) {
        // The asked VeG is checked after passing through Schluessel.
        EXPECT_GE(Schluessel(VeG, Gesucht(a, VeG)), 70);
        EXPECT_LE(Schluessel(VeG, Gesucht(a, VeG)), 180);
    }
    if (a.Typ == TAufgabenTyp::Wind) {
        EXPECT_GE(Gesucht(a, VwG), 1.0f);
    }
}

// Every number a class can share: in range, solved by the model, and reproducing its givens.
TEST(Aufgaben, EveryNumberIsSolvableAndGivesItsGivensBack) {
    // r is passed to the generator and probe is only used for solving, so the check does not run
    // in the calculator the generator used.
    TRechner r;
    TRechner probe;
    for (int t = 1; t <= AufgabenTypAnzahl; ++t) {
        const auto typ = static_cast<TAufgabenTyp>(t);
        // Every seed of every kind would take long under the sanitizers; a stride that is prime
        // to the seed count still reaches every residue pattern of the generator.
        for (std::uint32_t seed = 0; seed < SeedAnzahl; seed += 7) {
            SCOPED_TRACE(std::to_string(t) + "-" + std::to_string(seed));
            const TAufgabe a = AufgabeErzeugen(typ, seed, r);
            ASSERT_EQ(a.Typ, typ);
            ASSERT_EQ(a.Seed, seed);
            ImBereich(a);
            for (const TAufgabenWert& g : a.Gesucht)
                ASSERT_TRUE(std::isfinite(g.Wert));
            Rueckwaerts(a, probe);
            // Stops at the first failing problem; HasFailure also sees failures raised inside the
            // helpers.
            if (HasFailure()) return;
        }
    }
}

TEST(Aufgaben, TheSameNumberGivesTheSameProblem) {
    TRechner r;
    for (const char* nummer : {"1-0", "2-4812", "3-9999", "4-17", "5-300", "6-6"}) {
        TAufgabenTyp typ{};
        std::uint32_t seed = 0;
        ASSERT_TRUE(AufgabenNummerLesen(nummer, typ, seed)) << nummer;
        const TAufgabe frisch = AufgabeErzeugen(typ, seed);
        // Changes r before the second generation. Equal text and values then show the problem
        // depends neither on that state nor on whether a calculator is passed.
        r.cbVGSelect(0, 0);
        const TAufgabe wieder = AufgabeErzeugen(typ, seed, r);
        // The number prints back exactly as it was parsed.
        EXPECT_EQ(AufgabenNummer(frisch), nummer);
        EXPECT_EQ(AufgabenText(frisch), AufgabenText(wieder));
        ASSERT_EQ(frisch.Gesucht.size(), wieder.Gesucht.size());
        for (std::size_t i = 0; i < frisch.Gesucht.size(); ++i)
            EXPECT_EQ(frisch.Gesucht[i].Wert, wieder.Gesucht[i].Wert);
    }
}

TEST(Aufgaben, ReadingNumbers) {
    // A valid number is a type digit, a hyphen and up to four seed digits, with surrounding text
    // allowed: " Aufgabe 6-0042 " gives 6 and 42. Five digits, a missing hyphen or seed, a letter,
    // type 0 or type 7 fail.
    const struct {
        const char* Text;
        bool Ok;
        int Typ;
        std::uint32_t Seed;
    } faelle[] = {
        {"3-4812", true, 3, 4812}, {" Aufgabe 6-0042 ", true, 6, 42},
        {"1-0", true, 1, 0},       {"7-1", false, 0, 0},
        {"0-1", false, 0, 0},      {"3-", false, 0, 0},
        {"3-12345", false, 0, 0},  {"34812", false, 0, 0},
        {"3-48a2", false, 0, 0},   {"", false, 0, 0},
    };
    for (const auto& f : faelle) {
        TAufgabenTyp typ{};
        // The seed starts at 99, so a successful parse is seen to overwrite it.
        std::uint32_t seed = 99;
        EXPECT_EQ(AufgabenNummerLesen(f.Text, typ, seed), f.Ok) << f.Text;
        if (!f.Ok) continue;
        EXPECT_EQ(static_cast<int>(typ), f.Typ) << f.Text;
        EXPECT_EQ(seed, f.Seed) << f.Text;
    }
}

// An examiner's key and tolerance: whole degrees and knots, one degree and two knots either
// side, across north as anywhere else.
TEST(Antwortpruefung, ToleranceBoundaries) {
    // The key is rounded to whole units, then one degree or two knots either side pass. For 252.4
    // the key is 252, so 251 to 253 pass, and 250,9 fails because typed decimals are not rounded.
    // For 0.7 the key is 1, so 359 is two degrees off across north. For GW -3.4, -5 passes and +3
    // fails.
    const struct {
        TFeldNamen Feld;
        float Wert;
        const char* Antwort;
        TUrteil Urteil;
    } faelle[] = {
        {VeR, 252.4f, "252", TUrteil::Richtig},
        {VeR, 252.4f, "253", TUrteil::Richtig},
        {VeR, 252.4f, "251", TUrteil::Richtig},
        {VeR, 252.4f, "254", TUrteil::Falsch},
        {VeR, 252.4f, "250,9", TUrteil::Falsch},
        {VeR, 252.4f, "252,4", TUrteil::Richtig},
        {VeR, 252.4f, "252.4°", TUrteil::Richtig},
        {VeR, 0.7f, "359", TUrteil::Falsch}, // key 001: two degrees across north
        {VeR, 0.7f, "360", TUrteil::Richtig},
        {VeR, 0.7f, "000", TUrteil::Richtig},
        {VeR, 0.7f, "2", TUrteil::Richtig},
        {VeR, 359.8f, "360", TUrteil::Richtig},
        {VeR, 359.8f, "0", TUrteil::Richtig},
        {VeR, 359.8f, "1", TUrteil::Richtig},
        {VeR, 359.8f, "359", TUrteil::Richtig},
        {VeR, 359.8f, "358", TUrteil::Falsch},
        {VgG, 93.74f, "96", TUrteil::Richtig},
        {VgG, 93.74f, "92", TUrteil::Richtig},
        {VgG, 93.74f, "97", TUrteil::Falsch},
        {VgG, 93.74f, "91", TUrteil::Falsch},
        {VgG, 93.74f, " 94 kt ", TUrteil::Richtig},
        {Luv, -8.13f, "-8", TUrteil::Richtig},
        {Luv, -8.13f, "\u22129", TUrteil::Richtig},
        {Luv, -8.13f, "8", TUrteil::Falsch},
        {GW, -3.4f, "-5", TUrteil::Richtig},
        {GW, -3.4f, "+3", TUrteil::Falsch},
        {VeR, 100.0f, "", TUrteil::Leer},
        {VeR, 100.0f, "  ", TUrteil::Leer},
        {VeR, 100.0f, "hundert", TUrteil::Unlesbar},
        {VeR, 100.0f, "1,0,0", TUrteil::Unlesbar},
        {VeR, 100.0f, "-", TUrteil::Unlesbar},
        {VeR, 100.0f, "100 100", TUrteil::Unlesbar},
    };
    for (const auto& f : faelle)
        EXPECT_EQ(AntwortPruefen(f.Feld, f.Antwort, f.Wert), f.Urteil)
            << FeldName(f.Feld) << " " << f.Wert << " [" << f.Antwort << "]";
}

TEST(Antwortpruefung, KeyTexts) {
    // North shows as 360°, and headings always have three digits. Luv is signed except at zero,
    // speeds carry kt, and negative values use the Unicode minus.
    EXPECT_EQ(SchluesselText(VeR, 0.3f), "360°");
    EXPECT_EQ(SchluesselText(VeR, 55.6f), "056°");
    EXPECT_EQ(SchluesselText(Luv, 10.73f), "+11°");
    EXPECT_EQ(SchluesselText(Luv, -0.2f), "0°");
    EXPECT_EQ(SchluesselText(VgG, 93.74f), "94 kt");
    EXPECT_EQ(SchluesselText(GW, -16.96f), "\u221217 kt");
}

// The task names every given in the words of the exam.
TEST(Aufgaben, TheTaskNamesEveryGiven) {
    // For Seitenwind, a runway direction of 004° is named runway 36. For Kompasskurs, an MW of -3
    // is written as 3° West, while Dev keeps its sign.
    TAufgabe a;
    a.Typ = TAufgabenTyp::Steuerkurs;
    a.Gegeben = {{VgR, 245}, {VeG, 110}, {VwR, 300}, {VwG, 25}};
    EXPECT_EQ(AufgabenText(a),
              "Sie fliegen mit einer Eigengeschwindigkeit von 110 kt einen rechtweisenden Kurs "
              "von 245°. Der Wind kommt aus 300° mit 25 kt. Ermitteln Sie den rechtweisenden "
              "Steuerkurs, den Luvwinkel und die Grundgeschwindigkeit.");
    a.Typ = TAufgabenTyp::Seitenwind;
    a.Gegeben = {{VgR, 4}, {VwR, 30}, {VwG, 12}};
    EXPECT_NE(AufgabenText(a).find("Piste 36 (Pistenrichtung 004°)"), std::string::npos);
    a.Typ = TAufgabenTyp::Kompasskurs;
    a.Gegeben = {{VgR, 47}, {VeG, 125}, {VwR, 190}, {VwG, 22}, {MW, -3}, {Dev, 2}};
    EXPECT_NE(AufgabenText(a).find("3° West, die Deviation auf diesem Steuerkurs +2°"),
              std::string::npos);
}

} // namespace
} // namespace velorin
