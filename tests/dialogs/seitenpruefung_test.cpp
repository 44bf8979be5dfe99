// The measuring of pages before Qt reads them: what Qt's parser would build is what is counted,
// including what it hides, reorders or inserts.
#include "dialogs/info/SeitenPruefung.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

using velorin::HtmlPruefen;
using velorin::TextPruefen;
using velorin::TSeitenBefund;
using velorin::TSeitenMasse;

namespace {

std::u16string Mal(const std::u16string& teil, std::size_t anzahl) {
    std::u16string s;
    for (std::size_t i = 0; i < anzahl; ++i)
        s += teil;
    return s;
}

std::u16string Tabellen(std::size_t tiefe) {
    return Mal(u"<table><tr><td>", tiefe) + u"x" + Mal(u"</td></tr></table>", tiefe);
}

struct TFall {
    const char* Name;
    std::u16string Seite;
    TSeitenBefund Befund;
};

void PrintTo(const TFall& fall, std::ostream* aus) {
    *aus << fall.Name;
}

class Befunde : public testing::TestWithParam<TFall> {};

TEST_P(Befunde, WieQtGelesen) {
    EXPECT_EQ(HtmlPruefen(GetParam().Seite), GetParam().Befund);
}

INSTANTIATE_TEST_SUITE_P(
    Seiten, Befunde,
    testing::Values(
        TFall{"Historie",
              u"<html><head><title>Historie</title><style>h2{color:#123456}</style></head>"
              u"<body><h1>Velorin</h1>" +
                  Mal(u"<h2>Version 1.1.8</h2><ul><li>Anzeige verbessert<li>Fehler behoben</ul>"
                      u"<table border=1><tr><td colspan=2>1.1.8</td></tr><tr><td>a<td>b</table>",
                      60) +
                  u"</body></html>",
              TSeitenBefund::Ok},
        // The attack: 687 bytes that kept the dialog busy for 19 seconds.
        TFall{"Tabellen20", Tabellen(20), TSeitenBefund::ZuVieleTabellen},
        TFall{"Tabellen6", Tabellen(6), TSeitenBefund::Ok},
        TFall{"Tabellen7", Tabellen(7), TSeitenBefund::ZuVieleTabellen},
        // Stray cells get a table inserted around them, which has all of them in one row.
        TFall{"EingefuegteTabelle", Mal(u"<td>x", 1201), TSeitenBefund::ZuVieleTabellen},
        // A comment, a quoted value and a style sheet hide what looks like tables.
        TFall{"Kommentar", u"<!--" + Tabellen(30) + u"-->x", TSeitenBefund::Ok},
        TFall{"Attributwert", u"<p title=\"" + Tabellen(30) + u"\">x</p>", TSeitenBefund::Ok},
        // Cells that span columns make the grid Qt builds, not the cells in the text.
        TFall{"Spaltenspanne",
              u"<table><tr><td colspan=20000>x</td></tr>" + Mal(u"<tr><td>y</td></tr>", 20) +
                  u"</table>",
              TSeitenBefund::ZuVieleTabellen},
        TFall{"Zeilenspanne",
              u"<table><tr>" + Mal(u"<td rowspan=2000>x</td>", 100) + u"</tr>" +
                  Mal(u"<tr><td>y</td></tr>", 20) + u"</table>",
              TSeitenBefund::ZuVieleTabellen},
        TFall{"Tiefe64", Mal(u"<div>", 64) + u"x", TSeitenBefund::Ok},
        TFall{"Tiefe65", Mal(u"<div>", 65) + u"x", TSeitenBefund::ZuTief},
        // Unknown tags nest as well; closed ones, empty ones and paragraphs do not.
        TFall{"Unbekannt", Mal(u"<x>", 65), TSeitenBefund::ZuTief},
        TFall{"Geschlossen", Mal(u"<div/><br><img src=a>", 1000), TSeitenBefund::Ok},
        TFall{"Absaetze", Mal(u"<p><b>x<p><i>y", 900), TSeitenBefund::Ok},
        TFall{"Listenpunkte", u"<ul>" + Mal(u"<li>x", 1001) + u"</ul>",
              TSeitenBefund::ZuVieleListenpunkte},
        TFall{"Elemente", Mal(u"<b>x</b> ", 4001), TSeitenBefund::ZuVieleElemente},
        TFall{"Wort", u"<p>" + Mal(u"a", 1000) + u"<b>" + Mal(u"a", 1001) + u"</b></p>",
              TSeitenBefund::ZuLangesWort},
        TFall{"GeschuetzteLeerzeichen", u"<p>" + Mal(u"a\u00a0", 1001) + u"</p>",
              TSeitenBefund::ZuLangesWort},
        TFall{"Woerter", u"<p>" + Mal(u"a", 2000) + u" " + Mal(u"a", 2000) + u"</p>",
              TSeitenBefund::Ok},
        // Every end tag behind a style element's text makes Qt read the sheet once more.
        TFall{"Stilblaetter",
              u"<style>*{color:red}" + Mal(u"</x>", 2000) + u"<div>" + Mal(u"<p>x</p>", 200),
              TSeitenBefund::ZuVielStil},
        TFall{"Groesse", Mal(u"<!-- -->", 33000), TSeitenBefund::ZuGross},
        TFall{"Text", Mal(u"Wort ", 13200), TSeitenBefund::ZuVielText},
        TFall{"Aufwand",
              u"<table>" + Mal(u"<tr><td>x</td><td>y</td></tr>", 590) + u"</table><ol>" +
                  Mal(u"<li>Punkt", 900) + u"</ol><p>" + Mal(u"Wort ", 2000),
              TSeitenBefund::ZuAufwendig},
        // Names Qt would decode or fold are not guessed at.
        TFall{"EntitaetImNamen", u"<t&#97;ble>", TSeitenBefund::Mehrdeutig},
        TFall{"ZitierterName", u"<\"table\">", TSeitenBefund::Mehrdeutig},
        TFall{"FremdeSchrift", u"<\u0436>", TSeitenBefund::Mehrdeutig},
        TFall{"EntitaetImSchluessel", u"<td co&#108;span=9>", TSeitenBefund::Mehrdeutig}),
    [](const testing::TestParamInfo<TFall>& info) { return std::string(info.param.Name); });

TEST(SeitenPruefung, MisstWasQtBaut) {
    TSeitenMasse m;
    // A cell without row or table gets both; the inner table lies in a cell of the outer one.
    ASSERT_EQ(HtmlPruefen(u"<td>a<td>b<table><tr><td>c</table>", {}, &m), TSeitenBefund::Ok);
    EXPECT_EQ(m.Tabellentiefe, 2u);
    EXPECT_EQ(m.Zellen, 2u + 2u);
    EXPECT_EQ(m.Elemente, 3u + 1u + 3u);
    // The second list item is the first one's sibling, the third nests in the bold text.
    ASSERT_EQ(HtmlPruefen(u"<ul><li>a<li>b<b><li>c", {}, &m), TSeitenBefund::Ok);
    EXPECT_EQ(m.Tiefe, 4u);
    // A head's text is not shown; what a stray row puts around itself in it is.
    ASSERT_EQ(HtmlPruefen(u"<head><title>abc</title><tr><td>de</head>", {}, &m), TSeitenBefund::Ok);
    EXPECT_EQ(m.Textzeichen, 2u);
}

TEST(SeitenPruefung, Klartext) {
    EXPECT_EQ(TextPruefen(Mal(u"Zeile\n", 4000)), TSeitenBefund::Ok);
    EXPECT_EQ(TextPruefen(Mal(u"Zeile\n", 4001)), TSeitenBefund::ZuVieleElemente);
    EXPECT_EQ(TextPruefen(Mal(u"x", 2001)), TSeitenBefund::ZuLangesWort);
    // Tags are text here.
    EXPECT_EQ(TextPruefen(Mal(u"<table> ", 100)), TSeitenBefund::Ok);
}

} // namespace
