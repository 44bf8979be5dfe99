// The exercise dialog beside the calculator window, offscreen: a problem by its number,
// checking answers, the solution in the window, the next problem, keyboard use, its place.
#include "tests/support/Umgebung.h"
#include "window/Rechnerfenster.h"

#include "core/Rechner.h"
#include "dialogs/Uebungsdialog.h"
#include "help/HilfeFenster.h"
#include "uebung/Antwortpruefung.h"
#include "uebung/Aufgaben.h"
#include "window/Bildflaeche.h"
#include "window/Eingabefeld.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace velorin;

namespace {

test::TOrdner Ordner;

QString Text(const std::string& s) {
    return QString::fromStdString(s);
}

} // namespace

class TUebungTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<TfrmNavolet> Fenster;

    TfrmUebung& Oeffnen() {
        Fenster = std::make_unique<TfrmNavolet>(Ordner.Programm);
        Fenster->show();
        Fenster->findChild<QAction*>(QStringLiteral("NeueAufgabe1"))->trigger();
        TfrmUebung* d = Fenster->Uebung();
        if (d == nullptr || !d->isVisible()) qFatal("no exercise dialog");
        return *d;
    }
    template <typename T> T* Kind(TfrmUebung& d, const QString& name) {
        T* w = d.findChild<T*>(name);
        if (w == nullptr) qFatal("missing %s", qPrintable(name));
        return w;
    }
    // Types a problem number and presses Enter in the number field.
    void NummerTippen(TfrmUebung& d, const QString& nummer) {
        auto* feld = Kind<QLineEdit>(d, QStringLiteral("edtNummer"));
        feld->selectAll();
        QTest::keyClicks(feld, nummer);
        QTest::keyClick(feld, Qt::Key_Return);
    }
    QString Urteil(TfrmUebung& d, int i) {
        return Kind<QLabel>(d, QStringLiteral("lblUrteil%1").arg(i + 1))->text();
    }
    QString Punkte(TfrmUebung& d) { return Kind<QLabel>(d, QStringLiteral("lblPunkte"))->text(); }

private slots:
    void cleanup() { Fenster.reset(); }

    // The menu opens the dialog with a problem; its number brings back the same problem.
    void nummerGibtDieselbeAufgabe() {
        TfrmUebung& d = Oeffnen();
        QVERIFY(!d.Aufgabe().Gesucht.empty());
        QVERIFY(!Kind<QLabel>(d, QStringLiteral("lblAufgabe"))->text().isEmpty());
        NummerTippen(d, QStringLiteral("3-4812"));
        const TAufgabe erwartet = AufgabeErzeugen(TAufgabenTyp::Eigengeschwindigkeit, 4812);
        QCOMPARE(Text(AufgabenNummer(d.Aufgabe())), QStringLiteral("3-4812"));
        QCOMPARE(Kind<QLabel>(d, QStringLiteral("lblAufgabe"))->text(),
                 Text(AufgabenText(erwartet)));
        QVERIFY(Kind<QLineEdit>(d, QStringLiteral("edtAntwort2"))->isVisible());
        QVERIFY(!Kind<QLineEdit>(d, QStringLiteral("edtAntwort3"))->isVisible());
        NummerTippen(d, QStringLiteral("9-1"));
        QVERIFY(Punkte(d).contains(QStringLiteral("keine Aufgabennummer")));
        QCOMPARE(Text(AufgabenNummer(d.Aufgabe())), QStringLiteral("3-4812"));
    }

    // Keyboard only: the answers typed with Tab between them, Enter checks; a wrong answer on
    // the next problem; the score counts each problem once.
    void pruefenUndPunkte() {
        TfrmUebung& d = Oeffnen();
        d.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&d));
        NummerTippen(d, QStringLiteral("1-17"));
        const TAufgabe& a = d.Aufgabe();
        QCOMPARE(a.Gesucht.size(), std::size_t{3});
        QTRY_COMPARE(QApplication::focusWidget(),
                     Kind<QLineEdit>(d, QStringLiteral("edtAntwort1")));
        for (std::size_t k = 0; k < a.Gesucht.size(); ++k) {
            // The key as a student would write it, the north as 000.
            QString antwort = QString::number(Schluessel(a.Gesucht[k].Feld, a.Gesucht[k].Wert));
            if (antwort == QStringLiteral("360")) antwort = QStringLiteral("000");
            QTest::keyClicks(QApplication::focusWidget(), antwort);
            if (k + 1 < a.Gesucht.size()) QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        }
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        for (int i = 0; i < 3; ++i)
            QCOMPARE(Urteil(d, i), QStringLiteral("richtig"));
        QCOMPARE(Punkte(d), QStringLiteral("1 von 1 richtig"));
        // Checking again does not count again.
        Kind<QPushButton>(d, QStringLiteral("btnPruefen"))->click();
        QCOMPARE(Punkte(d), QStringLiteral("1 von 1 richtig"));

        // The next one of a kind with three answers, drawn at random.
        Kind<QComboBox>(d, QStringLiteral("cbTyp"))->setCurrentIndex(1);
        Kind<QPushButton>(d, QStringLiteral("btnNaechste"))->click();
        QCOMPARE(d.Aufgabe().Typ, TAufgabenTyp::Steuerkurs);
        QVERIFY(Kind<QLineEdit>(d, QStringLiteral("edtAntwort1"))->text().isEmpty());
        QVERIFY(Urteil(d, 0).isEmpty());
        const TAufgabe& b = d.Aufgabe();
        const long falsch = Schluessel(b.Gesucht[0].Feld, b.Gesucht[0].Wert) + 5;
        Kind<QLineEdit>(d, QStringLiteral("edtAntwort1"))->setText(QString::number(falsch));
        Kind<QPushButton>(d, QStringLiteral("btnPruefen"))->click();
        QCOMPARE(Urteil(d, 0), QStringLiteral("falsch"));
        QCOMPARE(Urteil(d, 1), QStringLiteral("keine Antwort"));
        QCOMPARE(Punkte(d), QStringLiteral("1 von 2 richtig"));
    }

    // The solution puts the givens into the window as entries, in knots, and the window
    // computes the asked fields and draws the triangle.
    void loesungImFenster() {
        TfrmUebung& d = Oeffnen();
        // A speed list on another unit and an old entry first: both give way.
        Fenster->EinheitListe(0)->setCurrentIndex(1);
        emit Fenster->EinheitListe(0)->activated(1);
        NummerTippen(d, QStringLiteral("5-300"));
        Kind<QPushButton>(d, QStringLiteral("btnLoesung"))->click();
        const TAufgabe& a = d.Aufgabe();
        const TRechner& r = Fenster->Rechner();
        for (const TAufgabenWert& g : a.Gegeben) {
            QCOMPARE(r.EingabeStatus()[g.Feld], CI_Eingegeben);
            QCOMPARE(r.Werte()[g.Feld], g.Wert == 360.0f ? 0.0f : g.Wert);
        }
        for (const TAufgabenWert& g : a.Gesucht) {
            QCOMPARE(r.EingabeStatus()[g.Feld], CI_Ergebnis);
            QCOMPARE(r.Werte()[g.Feld], g.Wert);
        }
        QCOMPARE(Fenster->EinheitListe(0)->currentIndex(), 0);
        QCOMPARE(Fenster->Feld(VeG)->text(), Text(r.Text(VeG)));
        QVERIFY(!Fenster->Bild().isNull());
        // Seen before it was checked: counted, not right, and the key is shown.
        QCOMPARE(Punkte(d), QStringLiteral("0 von 1 richtig"));
        QVERIFY(Urteil(d, 0).contains(QStringLiteral("Lösung: ") +
                                      Text(SchluesselText(a.Gesucht[0].Feld, a.Gesucht[0].Wert))));
    }

    // F1 in the dialog shows the help page on the exercises.
    void hilfeZurUebung() {
        TfrmUebung& d = Oeffnen();
        d.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&d));
        QTest::keyClick(&d, Qt::Key_F1);
        THilfeFenster* hilfe = THilfeFenster::Offenes();
        QVERIFY(hilfe != nullptr);
        QCOMPARE(THilfeFenster::ObjektAusUrl(hilfe->Browser()->source()),
                 std::string("/uebung.htm"));
        delete hilfe;
    }

    // The dialog comes back where the user left it.
    void lageBleibt() {
        {
            TfrmUebung& d = Oeffnen();
            d.move(140, 120);
            d.resize(d.width() + 30, d.height());
            d.close();
            Fenster.reset();
        }
        TfrmUebung& d = Oeffnen();
        QCOMPARE(d.pos(), QPoint(140, 120));
    }

    // Wind stronger than the airspeed: the status bar says why nothing follows.
    void starkwindInDerStatusleiste() {
        Fenster = std::make_unique<TfrmNavolet>(Ordner.Programm);
        Fenster->show();
        Fenster->AufgabeEintragen(TAufgabe{
            TAufgabenTyp::Steuerkurs, 0, {{VgR, 90}, {VeG, 20}, {VwR, 45}, {VwG, 30}}, {}});
        const QString satz = Fenster->statusBar()->currentMessage();
        QVERIFY2(satz.startsWith(QStringLiteral("Keine Lösung: Der Seitenwind (21,21 kt)")),
                 qPrintable(satz));
        // The longest of the sentences, in km/h, fits the status bar of the design size.
        Fenster->AufgabeEintragen(TAufgabe{
            TAufgabenTyp::Steuerkurs, 0, {{VgR, 270}, {VeG, 25}, {VwR, 45}, {VwG, 30}}, {}});
        for (const int liste : {0, 1}) {
            Fenster->EinheitListe(liste)->setCurrentIndex(1);
            emit Fenster->EinheitListe(liste)->activated(1);
        }
        const QString lang = Fenster->statusBar()->currentMessage();
        QVERIFY2(lang.startsWith(QStringLiteral("Zwei Lösungen")), qPrintable(lang));
        QVERIFY2(lang.contains(QStringLiteral("km/h")), qPrintable(lang));
        QVERIFY(Fenster->statusBar()->fontMetrics().horizontalAdvance(lang) <
                Fenster->statusBar()->width() - 20);
    }
};

int main(int argc, char* argv[]) {
    QTemporaryDir basis;
    Ordner = test::OrdnerEinrichten(basis.path(), QStringLiteral(VELORIN_PROGRAMMORDNER),
                                    {QStringLiteral("NV.chm"), QStringLiteral("MP10.ssk")});
    if (!test::BildschirmEinrichten(basis.path())) return 1;
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Velorin"));
    TUebungTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "uebung_test.moc"
