// The views of the "Info" dialog with pages at the bounds of what they show: each run puts the
// page into a text browser the size of the dialog's and lays it out completely. Pages beyond the
// bounds measure the check that refuses them.
#include "dialogs/info/Infodialog.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QTextBrowser>

#include <benchmark/benchmark.h>

#include <functional>

namespace {

QString Mal(const QString& teil, int anzahl) {
    QString s;
    s.reserve(teil.size() * anzahl);
    for (int i = 0; i < anzahl; ++i)
        s += teil;
    return s;
}

// Tables nested tiefe deep, each holding one cell, the innermost one breite cells.
QString Tabellen(int tiefe, int breite) {
    QString innen = QStringLiteral("<table><tr>") + Mal(QStringLiteral("<td>x</td>"), breite) +
                    QStringLiteral("</tr></table>");
    for (int i = 1; i < tiefe; ++i)
        innen = QStringLiteral("<table><tr><td>") + innen + QStringLiteral("</td></tr></table>");
    return innen;
}

QString Seite(int art) {
    switch (art) {
    case 0: // the version history as it is meant to look
        return QStringLiteral("<html><head><title>Versionshistorie</title><style>h2 { color: "
                              "#1f4e8c } li { margin: 2px }</style></head><body>"
                              "<h1>Velorin</h1>") +
               Mal(QStringLiteral("<h2>Version 1.1.8</h2><ul><li>Die Anzeige der Felder wurde "
                                  "verbessert.</li><li>Fehler beim Speichern behoben.</li></ul>"),
                   40) +
               QStringLiteral("</body></html>");
    case 1: // six nested tables
        return Tabellen(6, 1);
    case 2: // the cell bound spent inside four nested tables
        return Tabellen(4, 145);
    case 3: // one table with the cells the bound allows
        return QStringLiteral("<table>") +
               Mal(QStringLiteral("<tr>") + Mal(QStringLiteral("<td>x</td>"), 20) +
                       QStringLiteral("</tr>"),
                   60) +
               QStringLiteral("</table>");
    case 4: // every list item allowed
        return QStringLiteral("<ol>") + Mal(QStringLiteral("<li>Punkt"), 999) +
               QStringLiteral("</ol>");
    case 5: // deepest nesting with the remaining elements inside
        return Mal(QStringLiteral("<div>"), 63) + Mal(QStringLiteral("<p>x</p>"), 3930);
    case 6: // all the text allowed, in the longest words allowed
        return QStringLiteral("<p>") +
               Mal(Mal(QStringLiteral("a"), 1999) + QStringLiteral(" "), 32) +
               QStringLiteral("</p>");
    case 7: // universal style rules up to the bound, with elements at depth
        return QStringLiteral("<style>") + Mal(QStringLiteral("*{color:red}"), 15) +
               QStringLiteral("</style>") + Mal(QStringLiteral("<div>"), 20) +
               Mal(QStringLiteral("<p>x</p>"), 700);
    case 8: // nested lists with the list items and elements allowed inside
        return Mal(QStringLiteral("<ul><li>"), 31) + Mal(QStringLiteral("<li>x"), 930) +
               Mal(QStringLiteral("<b>x</b> "), 3000);
    case 9: // a preformatted block of all the text allowed, on one line
        return QStringLiteral("<pre>") + Mal(QStringLiteral("a "), 32000) +
               QStringLiteral("</pre>");
    case 10: // the refused page: twenty nested tables
        return Tabellen(20, 1);
    case 11: // the refused page: ten thousand nested tables
        return Mal(QStringLiteral("<table><tr><td>"), 10000) + QStringLiteral("x");
    case 12: // all bounds spent at once, up to the estimated work
        return QStringLiteral("<table>") +
               Mal(QStringLiteral("<tr><td>x</td><td>y</td></tr>"), 300) +
               QStringLiteral("</table><ol>") + Mal(QStringLiteral("<li>Punkt"), 500) +
               QStringLiteral("</ol><p>") + Mal(QStringLiteral("Wort "), 4000) +
               QStringLiteral("</p>");
    case 13: // the refused page: paragraphs whose margins add up beyond what the layout copes with
        return Mal(QStringLiteral("<p style=\"margin-top:9999px\">x</p>"), 1000);
    default:
        return {};
    }
}

void Anzeigen(benchmark::State& state) {
    const QString seite = Seite(static_cast<int>(state.range(0)));
    QTextBrowser browser;
    browser.resize(540, 420);
    browser.show();
    bool angezeigt = false;
    for (auto _ : state) {
        angezeigt = velorin::InhaltSetzen(&browser, seite, true, QUrl()).isEmpty();
        benchmark::DoNotOptimize(browser.document()->documentLayout()->documentSize());
    }
    state.counters["angezeigt"] = angezeigt ? 1 : 0;
    state.counters["zeichen"] = seite.size();
}
BENCHMARK(Anzeigen)->DenseRange(0, 13)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
