/*
 * Exercises TRechenVerfahren, which fires registered rules from known input fields to output
 * fields over the status and value arrays it is given by pointer, and marks fields as entered,
 * result, enterable or undefined. Windsolver bundles status, werte and a solver rv working on
 * them. Tests set statuses directly or through Eingeben, call Rechnen, then read Muster,
 * Zulaessig, Anzahl and the values.
 */
#include "core/Feldloeser.h"
#include "core/Regeln.h"
#include "tests/support/Muster.h"

#include <gtest/gtest.h>

#include <string>

using namespace velorin;

using test::Muster;
using test::Windsolver;

// Letters follow the "UEMR" lookup used below (U undefined, E entered, M enterable, R result); the
// columns alternate between the two comment rows, so VeR, VeG, VwR, VwG come first.
TEST(Solver, WorkedExampleOneEntryAfterAnother) {
    Windsolver s;
    s.rv.Rechnen();
    //                    VeR VwR VgR Abt SW  MW  MwSK DevU
    //                      VeG VwG VgG Luv GW  Dev KSK KSKU
    EXPECT_EQ(Muster(s.status), "MMMMMMMMMMMMMMMM");
    s.Eingeben(VeR, 90);
    s.rv.Rechnen();
    EXPECT_EQ(Muster(s.status), "EMMMMMMMMMMMMMMM");
    s.Eingeben(VeG, 100);
    s.rv.Rechnen();
    // With VeR and VeG entered, SW and GW become undefined, and rules 5 and 6, named beside their
    // checks, are not admissible.
    EXPECT_EQ(Muster(s.status), "EEMMMMMMUUMMMMMM");
    EXPECT_FALSE(s.rv.Zulaessig(5)); // BerechneSWGWFromVwRVwGVgR
    EXPECT_FALSE(s.rv.Zulaessig(6)); // BerechneVwRVwGFromSWGWVgR
    s.Eingeben(VwR, 45);
    s.rv.Rechnen();
    EXPECT_EQ(Muster(s.status), "EEEMUUUUUUMMMMUU");
    s.Eingeben(VwG, 20);
    s.rv.Rechnen();
    // With VeR, VeG, VwR and VwG entered, VgR through GW become results and all other fields are
    // enterable again.
    EXPECT_EQ(Muster(s.status), "EEEERRRRRRMMMMMM");
}

// Starting from all enterable with SW entered, the four fields read U, M, U over three runs, so a
// run's marking depends on what the run before left.
TEST(Solver, MarkingAlternatesWithThePreviousRun) {
    Windsolver s;
    s.status.fill(CI_EingMoeglich);
    s.Eingeben(SW, 10);
    const char* erwartet[] = {"UU", "MM", "UU"};
    for (const char* e : erwartet) {
        s.rv.Rechnen();
        for (const TFeldNamen f : {VeG, VwR, VwG, VgG})
            EXPECT_EQ("UEMR"[s.status[f]], e[0]) << FeldName(f);
    }
}

TEST(Solver, FirstRunAndRunFromAllEnterableMarkEverythingEnterable) {
    for (const TEingStatus start : {CI_Undef, CI_EingMoeglich}) {
        Windsolver s;
        s.status.fill(start);
        s.rv.Rechnen();
        EXPECT_EQ(Muster(s.status), "MMMMMMMMMMMMMMMM");
    }
}

TEST(Solver, AllEnteredStaysEnteredWhateverTheValues) {
    Windsolver s;
    for (int f = 0; f < FeldAnzahl; ++f)
        s.Eingeben(static_cast<TFeldNamen>(f), 1000.0f + f);
    // The values 1000 to 1015 need not fit together; with nothing left to compute, neither
    // statuses nor values change.
    const TWerte vorher = s.werte;
    s.rv.Rechnen();
    EXPECT_EQ(Muster(s.status), "EEEEEEEEEEEEEEEE");
    EXPECT_EQ(s.werte, vorher);
}

TEST(Solver, WithoutRulesOnlyUnknownFieldsChange) {
    TEingabeStatus st{};
    TWerte w{};
    st[0] = CI_Eingegeben;
    st[1] = CI_Ergebnis;
    st[2] = CI_EingMoeglich;
    TRechenVerfahren rv(&st, &w);
    rv.Rechnen();
    EXPECT_EQ(Muster(st), "ERUUUUUUUUUUUUUU");
}

TEST(Solver, FailingRuleLeavesItsOutputsAndDisturbsNoOther) {
    TEingabeStatus st{};
    TWerte w{};
    TRechenVerfahren rv(&st, &w);
    int versuche = 0;
    // Rule 0 never succeeds and counts its calls; rules 1 and 2 chain VeR to VwG to VgR.
    rv.Add([&](TWerte&) { return ++versuche, false; }, Bit(VeR), Bit(VeG));
    rv.Add([](TWerte& e) { return e[VwG] = 7, true; }, Bit(VeR), Bit(VwG));
    rv.Add([](TWerte& e) { return e[VgR] = 8, true; }, Bit(VwG), Bit(VgR));
    st[VeR] = CI_Eingegeben;
    rv.Rechnen();
    EXPECT_EQ(st[VeG], CI_Undef); // fireable, so no candidate and not enterable
    EXPECT_EQ(st[VwG], CI_Ergebnis);
    EXPECT_EQ(st[VgR], CI_Ergebnis);
    EXPECT_EQ(w[VgR], 8);
    EXPECT_EQ(versuche, 2); // called again in the sweep after the one that fired
}

TEST(Solver, FirstRegisteredRuleWinsAField) {
    TEingabeStatus st{};
    TWerte w{};
    TRechenVerfahren rv(&st, &w);
    // Both rules can fill VeG; the value 1 shows that the rule added first fills it and the second
    // does not overwrite it.
    rv.Add([](TWerte& e) { return e[VeG] = 1, true; }, Bit(VeR), Bit(VeG));
    rv.Add([](TWerte& e) { return e[VeG] = 2, true; }, Bit(VeR), Bit(VeG));
    st[VeR] = CI_Eingegeben;
    rv.Rechnen();
    EXPECT_EQ(w[VeG], 1);
}

TEST(Solver, AddRejectsRulesThatCouldNeverSettle) {
    TEingabeStatus st{};
    TWerte w{};
    TRechenVerfahren rv(&st, &w);
    auto proc = [](TWerte&) { return true; };
    // A rule with no output, or with an output that is also an input, is refused, and refused
    // rules are not counted.
    EXPECT_THROW(rv.Add(proc, Bit(VeR), 0), std::invalid_argument);
    EXPECT_THROW(rv.Add(proc, Bit(VeR), Bit(VeR)), std::invalid_argument);
    EXPECT_EQ(rv.Anzahl(), 0u);
}

// A solver that has seen many states marks every state as a fresh one does: what it keeps
// between runs is keyed by all that the marking depends on.
TEST(Solver, LongLivedSolverMarksLikeAFreshOne) {
    Windsolver alt;
    std::uint32_t zufall = 12345;
    const auto naechste = [&zufall] {
        zufall = zufall * 1664525u + 1013904223u;
        return zufall >> 8;
    };
    for (int lauf = 0; lauf < 20000; ++lauf) {
        TEingabeStatus start{};
        TWerte werte{};
        for (int f = 0; f < FeldAnzahl; ++f) {
            // Few known fields, as in use: the interesting markings lie there.
            const std::uint32_t z = naechste() % 8;
            // z runs from 0 to 7: 0 gives entered (one in eight), 1 to 4 enterable, and 5 to 7
            // undefined.
            start[f] = z == 0 ? CI_Eingegeben : (z < 5 ? CI_EingMoeglich : CI_Undef);
            werte[f] = static_cast<float>(naechste() % 360);
        }
        // A fresh solver per state is the reference; only status and werte of alt are overwritten,
        // so whatever its rv keeps from earlier states stays.
        Windsolver neu;
        alt.status = neu.status = start;
        alt.werte = neu.werte = werte;
        alt.rv.Rechnen();
        neu.rv.Rechnen();
        ASSERT_EQ(Muster(alt.status), Muster(neu.status)) << "Lauf " << lauf;
        for (std::size_t i = 0; i < alt.rv.Anzahl(); ++i)
            ASSERT_EQ(alt.rv.Zulaessig(i), neu.rv.Zulaessig(i))
                << "Lauf " << lauf << ", Regel " << i;
    }
}
