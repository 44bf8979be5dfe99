/*
 * Drives a TRechner through velorin-calc step strings, each parsed by SchrittLesen and run by
 * SchrittAusfuehren, then checks stored values, display texts, the per-field input status, the
 * drawing flag and the hint sentence. The calculator keeps its state across steps, so each test or
 * case starts from a fresh TRechner. Status is compared either as the 16-letter pattern from
 * Muster or against a snapshot taken earlier. Messages for refused or rejected steps land in one
 * stream and are compared as text.
 */
#include "app/calc/Schritte.h"
#include "core/Rechner.h"
#include "tests/support/Muster.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

using namespace velorin;
using test::Muster;

namespace {

// Runs velorin-calc steps; returns the refused/rejected messages.
std::string Schritte(TRechner& r, const std::vector<std::string>& args) {
    // All steps share this stream, so the result holds their messages in step order; an empty
    // string means every step was accepted.
    std::ostringstream fehler;
    for (const std::string& a : args) {
        TSchritt s;
        std::string meldung;
        EXPECT_TRUE(SchrittLesen(a, s, meldung)) << a;
        SchrittAusfuehren(r, s, fehler);
    }
    return fehler.str();
}

} // namespace

TEST(Rechner, StartsWithEveryFieldEmptyAndEnterable) {
    TRechner r;
    EXPECT_EQ(Muster(r.EingabeStatus()), "MMMMMMMMMMMMMMMM");
    for (int f = 0; f < FeldAnzahl; ++f)
        EXPECT_EQ(r.Text(static_cast<TFeldNamen>(f)), "");
    EXPECT_FALSE(r.Zeichnung().Vorhanden);
}

TEST(Rechner, CompleteTriangleShowsEveryDerivedField) {
    TRechner r;
    EXPECT_EQ(Schritte(r, {"VeR=90", "VeG=100", "VwR=45", "VwG=20"}), "");
    // Angles show three integer digits and two decimals with a comma ("090,00", "-009,35"), speeds
    // have no padding ("87,01"). VgR 099,35 and VgG 87,01 are the vector sum of 100 kt toward 90
    // and 20 kt blowing toward 225.
    EXPECT_EQ(r.Text(VgR), "099,35");
    EXPECT_EQ(r.Text(VgG), "87,01");
    EXPECT_EQ(r.Text(Abt), "009,35");
    EXPECT_EQ(r.Text(Luv), "-009,35");
    EXPECT_EQ(r.Text(SW), "-16,25");
    EXPECT_EQ(r.Text(GW), "11,66");
    EXPECT_EQ(r.Text(VeR), "090,00");
    EXPECT_EQ(r.Text(VeG), "100,00");
    EXPECT_TRUE(r.Zeichnung().Vorhanden);
    EXPECT_EQ(Muster(r.EingabeStatus()), "EEEERRRRRRMMMMMM");
}

TEST(Rechner, EntriesAreNormalisedByKind) {
    // Directions wrap into 0..360 (-90 gives 270, 720 gives 0), drift into -180..180 (190 gives
    // -170), speeds keep their sign, and a lone comma reads as 0. -0,00001 plus 360 rounds to
    // exactly 360 in float, so KSK holds and shows 360.
    const struct {
        const char* schritt;
        TFeldNamen feld;
        float wert;
        const char* text;
    } faelle[] = {
        {"VeR=-90", VeR, 270, "270,00"},   {"VeR=720", VeR, 0, "000,00"},
        {"Abt=190", Abt, -170, "-170,00"}, {"VeG=-20", VeG, -20, "-20,00"},
        {"MW=,", MW, 0, "000,00"},         {"KSK=-0,00001", KSK, 360, "360,00"},
    };
    for (const auto& f : faelle) {
        TRechner r;
        EXPECT_EQ(Schritte(r, {f.schritt}), "");
        EXPECT_EQ(r.Werte()[f.feld], f.wert) << f.schritt;
        EXPECT_EQ(r.Text(f.feld), f.text) << f.schritt;
    }
}

TEST(Rechner, UnitChangeRewritesTheTextOnly) {
    TRechner r;
    Schritte(r, {"VeG:km/h", "VeG=100", "VwG:MPH"});
    // The km/h unit is chosen before the entry, so 100 is read as km/h and the stored value is 100
    // times the factor, not 100. Choosing MPH for the empty VwG shows nothing.
    EXPECT_EQ(r.Werte()[VeG], static_cast<float>(100.0L * 0.539957L));
    EXPECT_EQ(r.Text(VwG), "") << "an empty field stays empty";
    const TEingabeStatus status = r.EingabeStatus();
    const struct {
        const char* einheit;
        const char* text;
    } folge[] = {{"kt", "54,00"}, {"MPH", "62,14"}, {"m/s", "27,78"}, {"km/h", "100,00"}};
    // Each switch rewrites only VeG's text from the same stored value; the status must equal the
    // snapshot, which shows no rule ran again.
    for (const auto& f : folge) {
        Schritte(r, {std::string("VeG:") + f.einheit});
        EXPECT_EQ(r.Text(VeG), f.text) << f.einheit;
        EXPECT_EQ(r.EingabeStatus(), status) << "no recompute";
    }
    // A later entry is read in the unit now selected.
    Schritte(r, {"VeG:m/s", "VeG=10"});
    EXPECT_EQ(r.Werte()[VeG], static_cast<float>(10.0L * 1.943861L));
}

TEST(Rechner, RejectedTextLeavesEverythingAsItWas) {
    for (const char* zuletzt : {"VgR", "VeR"}) { // a computed and an entered field
        TRechner r;
        Schritte(r, {"VeR=90", "VeG=100", "VwR=45", "VwG=20"});
        const TWerte werte = r.Werte();
        const TEingabeStatus status = r.EingabeStatus();
        // The unparsable '-' gives the German message, and values, status and drawing stay; only
        // the field's own text keeps '-' for correction.
        EXPECT_EQ(Schritte(r, {std::string(zuletzt) + "=-"}),
                  "'-' ist kein gültiger Gleitkommawert.\n");
        EXPECT_EQ(r.Werte(), werte);
        EXPECT_EQ(r.EingabeStatus(), status);
        EXPECT_TRUE(r.Zeichnung().Vorhanden);
        EXPECT_EQ(r.Text(VgG), "87,01");
        // zuletzt[1] is 'g' only for "VgR", so the checked field is the one just entered.
        EXPECT_EQ(r.Text(static_cast<TFeldNamen>(zuletzt[1] == 'g' ? VgR : VeR)), "-");
    }
    TRechner r;
    // The escaped byte text is rejected the same way, echoed in the message, and an empty
    // calculator stays empty.
    EXPECT_EQ(Schritte(r, {"VeR=\xd9\xa3"}), "'\xd9\xa3' ist kein gültiger Gleitkommawert.\n");
    EXPECT_EQ(Muster(r.EingabeStatus()), "MMMMMMMMMMMMMMMM");
}

TEST(Rechner, LeavingAComputedFieldMakesItTheOnlyEntry) {
    TRechner r;
    // Overwriting the computed VgG discards every other entry: only VgG stays known, now as an
    // entry, and the drawing is gone.
    Schritte(r, {"VeR=90", "VeG=100", "VwR=45", "VwG=20", "VgG=80"});
    for (int f = 0; f < FeldAnzahl; ++f)
        EXPECT_EQ(IstBekannt(r.EingabeStatus()[f]), f == VgG) << f;
    EXPECT_EQ(r.EingabeStatus()[VgG], CI_Eingegeben);
    EXPECT_EQ(r.Werte()[VgG], 80);
    EXPECT_FALSE(r.Zeichnung().Vorhanden);
    EXPECT_EQ(r.Text(VeR), "");

    TRechner leer;
    // Leaving VgG empty instead leaves no field known at all.
    Schritte(leer, {"VeR=90", "VeG=100", "VwR=45", "VwG=20", "VgG="});
    EXPECT_EQ(Muster(leer.EingabeStatus()), "MMMMMMMMMMMMMMMM");
}

TEST(Rechner, ClearingAnEntryDerivesResultsAfresh) {
    TRechner r;
    // Clearing the entered VwG makes the results that depend on it unknown with empty text, while
    // the last drawing stays; a new VwG of 30 derives VgG again with another value.
    Schritte(r, {"VeR=90", "VeG=100", "VwR=45", "VwG=20", "VwG="});
    EXPECT_FALSE(IstBekannt(r.EingabeStatus()[VwG]));
    EXPECT_FALSE(IstBekannt(r.EingabeStatus()[VgG]));
    EXPECT_EQ(r.Text(VgG), "");
    EXPECT_TRUE(r.Zeichnung().Vorhanden) << "the last drawing stays";
    Schritte(r, {"VwG=30"});
    EXPECT_EQ(r.EingabeStatus()[VgG], CI_Ergebnis);
    EXPECT_EQ(r.Text(VwG), "30,00");
    EXPECT_NE(r.Text(VgG), "87,01");
}

TEST(Rechner, LeavingWithoutTypingStoresTheShownValue) {
    TRechner r;
    // The text rounds to 045,68 while the value keeps 45.678; the bare field name, as when leaving
    // the field without typing, stores the shown 45.68.
    Schritte(r, {"VeR=45,678"});
    EXPECT_EQ(r.Text(VeR), "045,68");
    EXPECT_EQ(r.Werte()[VeR], 45.678f);
    Schritte(r, {"VeR"});
    EXPECT_EQ(r.Werte()[VeR], 45.68f);
}

TEST(Rechner, ResetReturnsToTheStartState) {
    TRechner r;
    Schritte(r, {"VeR=90", "VeG=100", "VwR=45", "VwG=20", "reset"});
    EXPECT_EQ(Muster(r.EingabeStatus()), "MMMMMMMMMMMMMMMM");
    for (int f = 0; f < FeldAnzahl; ++f)
        EXPECT_EQ(r.Text(static_cast<TFeldNamen>(f)), "");
    EXPECT_FALSE(r.Zeichnung().Vorhanden);
}

TEST(Rechner, DisabledFieldRefusesTheStep) {
    TRechner r;
    Schritte(r, {"VeR=90", "VeG=100"});
    // With only heading and airspeed entered, SW is CI_Undef; an entry there is refused with a
    // message naming the field, and neither status nor text changes.
    ASSERT_EQ(r.EingabeStatus()[SW], CI_Undef);
    const std::string fehler = Schritte(r, {"SW=10"});
    EXPECT_NE(fehler.find("SW"), std::string::npos);
    EXPECT_EQ(r.EingabeStatus()[SW], CI_Undef);
    EXPECT_EQ(r.Text(SW), "");
}

TEST(Rechner, NoRecomputeAfterTheSolverIsReleased) {
    TRechner r;
    Schritte(r, {"VeR=90"});
    // Once RechenverfahrenFreigeben has run, neither another entry nor reset changes the status.
    r.RechenverfahrenFreigeben();
    const TEingabeStatus status = r.EingabeStatus();
    Schritte(r, {"VeG=100", "reset"});
    EXPECT_EQ(r.EingabeStatus(), status);
}

// Wind stronger than the airspeed: heading and ground speed stay empty, and one sentence says
// which of the three cases it is.
TEST(Rechner, StrongWindIsExplained) {
    const struct {
        std::vector<std::string> Schritte;
        const char* Hinweis; // empty: no sentence
    } faelle[] = {
        {{"VgR=90", "VeG=20", "VwR=45", "VwG=30"},
         "Keine Lösung: Der Seitenwind (21,21 kt) ist stärker als die Eigengeschwindigkeit "
         "(20,00 kt)."},
        {{"VgR=90", "VeG=25", "VwR=80", "VwG=30"},
         "Keine Lösung: Der Wind (30,00 kt) ist stärker als die Eigengeschwindigkeit (25,00 kt) "
         "und kommt von vorn."},
        {{"VgR=270", "VeG=25", "VwR=45", "VwG=30"},
         "Zwei Lösungen: Der Wind (30,00 kt) ist stärker als die Eigengeschwindigkeit (25,00 kt); "
         "Velorin zeigt keine."},
        {{"VeG:km/h", "VwG:km/h", "VgR=90", "VeG=37,04", "VwR=45", "VwG=55,56"},
         "Keine Lösung: Der Seitenwind (39,29 km/h) ist stärker als die Eigengeschwindigkeit "
         "(37,04 km/h)."},
        // A unit chosen afterwards speaks in the sentence at once.
        {{"VgR=90", "VeG=20", "VwR=45", "VwG=30", "VwG:km/h"},
         "Keine Lösung: Der Seitenwind (39,29 km/h) ist stärker als die Eigengeschwindigkeit "
         "(20,00 kt)."},
        {{"VgR=90", "VeG=100", "VwR=45", "VwG=20"}, ""},
        // Once a heading is entered the rule is no longer waiting; nothing to explain.
        {{"VgR=90", "VeG=20", "VwR=45", "VwG=30", "VeR=60"}, ""},
        {{"VgR=90", "VeG=20", "VwR=45", "VwG=30", "reset"}, ""},
    };
    // The first five cases have no solution or two: the hint states which, speeds in their own
    // field's unit (VwG in km/h while VeG stays in kt), and heading and ground speed stay empty.
    // The last three give no hint: a solvable triangle, an entered heading, or reset.
    for (const auto& f : faelle) {
        TRechner r;
        Schritte(r, f.Schritte);
        EXPECT_EQ(r.Hinweis(), f.Hinweis) << f.Schritte.back();
        // An empty expected hint skips the empty-field checks.
        if (*f.Hinweis) {
            EXPECT_EQ(r.Text(VeR), "");
            EXPECT_EQ(r.Text(VgG), "");
        }
    }
}

TEST(Schritte, UsageErrors) {
    TSchritt s;
    std::string fehler;
    // Refused: unknown names, wrong case ("ver", "Reset"), a unit on the direction field VeR, an
    // unknown or missing unit, and an empty argument. Accepted: an empty value, a bare field name,
    // and values holding a further '=' or ':'.
    for (const char* falsch : {"Foo=1", "ver=1", "VeR:kt", "VeG:knots", "Reset", "", "VeG:"})
        EXPECT_FALSE(SchrittLesen(falsch, s, fehler)) << falsch;
    for (const char* gut : {"VeR=", "KSKU", "GW:m/s", "reset", "VeR=1=2", "SW=a:b"})
        EXPECT_TRUE(SchrittLesen(gut, s, fehler)) << gut;
}
