// The calculator window offscreen: layout, start state, entry and display, focus, settings.
#include "tests/support/Umgebung.h"
#include "window/Rechnerfenster.h"

#include "design/Design.h"
#include "dialogs/FarbenUndLinien.h"
#include "dialogs/info/InfoModul.h"
#include "help/HilfeFenster.h"
#include "settings/SteuerVar.h"
#include "storage/Darstellung.h"
#include "storage/IniDatei.h"
#include "window/Bildflaeche.h"
#include "window/Eingabefeld.h"
#include "window/Panel.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSet>
#include <QSpinBox>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace velorin;

namespace {

// Program and data folders, prepared once in main. Windows are built from Ordner.Programm, and
// settings live under Ordner.Daten.
test::TOrdner Ordner;

// TColor keeps red in the low byte, green in the next and blue in the third. For example, 0x3060A0
// gives red 0xA0, green 0x60 and blue 0x30.
QColor Farbe(TColor c) {
    return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
}

} // namespace

class TFensterTest : public QObject {
    Q_OBJECT

private:
    // Destroyed in cleanup after each test; each Zeigen call replaces it.
    std::unique_ptr<TfrmNavolet> Fenster;

    // A window shown and active, so that focus changes send their events.
    TfrmNavolet& Zeigen() {
        // The new window is built before the old one is released, so two windows exist for a
        // moment when Zeigen is called twice.
        Fenster = std::make_unique<TfrmNavolet>(Ordner.Programm);
        Fenster->show();
        Fenster->activateWindow();
        // qFatal ends the whole run, because this helper returns a reference and cannot simply
        // fail the calling test.
        if (!QTest::qWaitForWindowActive(Fenster.get())) qFatal("window not active");
        return *Fenster;
    }
    // Each field is looked up by its enum value.
    TFeld* Feld(TFeldNamen f) const { return Fenster->Feld(f); }
    // Reads the calculator's status for the field, which is separate from how the widget looks.
    TEingStatus Status(TFeldNamen f) const { return Fenster->Rechner().EingabeStatus()[f]; }

    // Types into the field that has the focus and leaves it with the given key.
    void Eingeben(const QString& text, Qt::Key taste, Qt::KeyboardModifiers mod = {}) {
        // Keys go to whatever has the focus, so callers set it first with Fokus.
        QWidget* fokus = QApplication::focusWidget();
        QVERIFY(fokus != nullptr);
        QTest::keyClicks(fokus, text);
        QTest::keyClick(fokus, taste, mod);
        QCoreApplication::processEvents(); // the posted focus move of Enter
    }
    void Fokus(QWidget* w) {
        // Focus is applied through the event loop, so the check retries; on timeout only this
        // helper returns.
        w->setFocus(Qt::MouseFocusReason);
        QTRY_COMPARE(QApplication::focusWidget(), w);
    }

private slots:
    // Each test starts from default settings. Tests that need settings write them after this and
    // before Zeigen.
    void init() { QFile::remove(test::EinstellungsDatei(Ordner.Daten)); }
    // Destroying the window also writes its settings, which the next init removes.
    void cleanup() { Fenster.reset(); }

    // Checks exact pixel positions and sizes, titles, minimum size, panel captions and bar heights
    // against the design.
    void layoutNachEntwurf() {
        TfrmNavolet& w = Zeigen();
        QCOMPARE(w.objectName(), QStringLiteral("frmNavolet"));
        QCOMPARE(w.windowTitle(), QStringLiteral("Velorin Version 1.1.8"));
        QCOMPARE(w.size(), QSize(749, 607));
        QCOMPARE(w.minimumHeight(), 580);
        QCOMPARE(w.minimumWidth(), 130);

        auto* eingabe = w.findChild<TPanel*>(QStringLiteral("suiPnlEingabe"));
        auto* graphik = w.findChild<TPanel*>(QStringLiteral("suiPnlGraphik"));
        auto* buttons = w.findChild<TPanel*>(QStringLiteral("suiPnlButtons"));
        QVERIFY(eingabe && graphik && buttons);
        QCOMPARE(eingabe->CaptionLabel()->text(), QStringLiteral("Ein- und Ausgabebereich"));
        QCOMPARE(graphik->CaptionLabel()->text(), QStringLiteral("Grafische Darstellung"));
        QCOMPARE(w.menuBar()->height(), 23);
        QCOMPARE(w.statusBar()->objectName(), QStringLiteral("StatusBar1"));
        QCOMPARE(w.statusBar()->height(), 19);
        // The numbers add up: 377 + 372 = 749 across, and 499 + 66 + 23 (menu bar) + 19 (status
        // bar) = 607 down.
        QCOMPARE(eingabe->geometry(), QRect(0, 0, 377, 499));
        QCOMPARE(graphik->geometry(), QRect(377, 0, 372, 499));
        QCOMPARE(buttons->geometry(), QRect(0, 499, 749, 66));

        // Each entry names a child widget found with findChild and gives its expected rectangle.
        struct {
            const char* Name;
            QRect Platz;
        } const controls[] = {
            {"mmoVeR", {211, 55, 60, 21}},     {"mmoVeG", {273, 55, 46, 21}},
            {"cbVeG", {320, 55, 50, 21}},      {"mmoVgG", {273, 99, 46, 21}},
            {"mmoLuv", {211, 143, 60, 21}},    {"mmoSW", {273, 197, 46, 21}},
            {"cbSW", {320, 197, 51, 21}},      {"cbGW", {320, 219, 51, 21}},
            {"mmoKSKU", {211, 371, 60, 21}},   {"btnZurueckSetzen", {274, 433, 96, 27}},
            {"btnBeenden", {661, 32, 80, 27}},
        };
        for (const auto& c : controls) {
            auto* control = w.findChild<QWidget*>(QString::fromLatin1(c.Name));
            QVERIFY2(control, c.Name);
            QCOMPARE(control->geometry(), c.Platz);
        }
        QCOMPARE(w.findChild<QPushButton*>("btnZurueckSetzen")->text(),
                 QStringLiteral("&zuruecksetzen"));
        QCOMPARE(w.findChild<QPushButton*>("btnBeenden")->text(), QStringLiteral("&beenden"));
        QCOMPARE(w.findChild<QLabel*>("lblVeR")->text(),
                 QStringLiteral("Eigengeschwindigkeit (rwSK, Ve):"));
        QVERIFY(w.findChild<QLabel*>("lblMwSK")->font().bold());
        // The longest row label fits in front of its field.
        auto* lang = w.findChild<QLabel*>("lblMwSK");
        QVERIFY(lang->fontMetrics().horizontalAdvance(lang->text()) <= lang->width());
        // Each field carries its own enum index in the "tag" property and is right-aligned.
        for (int f = 0; f < FeldAnzahl; ++f) {
            QLineEdit* feld = Feld(static_cast<TFeldNamen>(f));
            QCOMPARE(feld->property("tag").toInt(), f);
            QVERIFY(feld->alignment() & Qt::AlignRight);
        }

        // Anchors: reset button and exit button follow the bottom right corner; the drawing area
        // keeps its minimum.
        w.resize(1000, 800);
        // The window grew by 251 across and 193 down. The exit button moves from x 661 to 912 and
        // keeps y 32. The reset button moves from y 433 to 626. The fields stay where they are.
        QTRY_COMPARE(w.findChild<QWidget*>("btnBeenden")->geometry(), QRect(912, 32, 80, 27));
        QCOMPARE(w.findChild<QWidget*>("btnZurueckSetzen")->geometry(), QRect(274, 626, 96, 27));
        QCOMPARE(w.findChild<QWidget*>("mmoVeR")->geometry(), QRect(211, 55, 60, 21));
        w.resize(400, 580);
        // At 400x580 the panels no longer fit side by side; the drawing area still keeps a width
        // of at least 200.
        QTRY_VERIFY(w.findChild<QWidget*>("Image")->width() >= 200);
    }

    void zustandNachDemStart() {
        // Colours come from the settings file.
        TIniFile ini(test::EinstellungsDatei(Ordner.Daten).toStdString());
        // Written before Zeigen, because the window reads its colours when it is built.
        ini.WriteInteger("StatusColors", "CI_EingMoeglich", 0x3060A0);
        TfrmNavolet& w = Zeigen();
        QCOMPARE(w.Darstellung().StatusColors[CI_EingMoeglich], TColor(0x3060A0));
        for (int f = 0; f < FeldAnzahl; ++f) {
            QLineEdit* feld = Feld(static_cast<TFeldNamen>(f));
            QVERIFY2(feld->text().isEmpty(), qPrintable(feld->objectName()));
            QVERIFY(feld->isEnabled());
            QVERIFY(feld->focusPolicy() & Qt::TabFocus);
            // The palette's base colour must equal the configured colour after the byte order is
            // converted.
            QCOMPARE(feld->palette().color(QPalette::Base), Farbe(0x3060A0));
            QCOMPARE(Status(static_cast<TFeldNamen>(f)), CI_EingMoeglich);
        }
        // All five unit lists start on "kt" and offer four entries.
        for (int i = 0; i < 5; ++i) {
            QCOMPARE(w.EinheitListe(i)->count(), 4);
            QCOMPARE(w.EinheitListe(i)->currentText(), QStringLiteral("kt"));
        }
        // No drawing exists before any entry.
        QVERIFY(w.Bild().isNull());
        // The reset button leads the tab order; mmoVeR is the next tab stop.
        QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("btnZurueckSetzen"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), Feld(VeR));
    }

    void tabUndEnterUeberBerechneteFelder() {
        Zeigen();
        Fokus(Feld(VeR));
        Eingeben(QStringLiteral("90"), Qt::Key_Tab);
        // Directions are shown with three integer digits and a decimal comma, so 90 becomes
        // "090,00".
        QCOMPARE(Feld(VeR)->text(), QStringLiteral("090,00"));
        QCOMPARE(Status(VeR), CI_Eingegeben);
        QCOMPARE(QApplication::focusWidget(), Feld(VeG));
        // Return moves on like Tab.
        Eingeben(QStringLiteral("100"), Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), Feld(VwR));
        Eingeben(QStringLiteral("45"), Qt::Key_Enter);
        QCOMPARE(QApplication::focusWidget(), Feld(VwG));
        // Tab aims at VgR; the recompute makes it computed, so the focus passes on to the next
        // field that is still a tab stop.
        Eingeben(QStringLiteral("20"), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), Feld(MW));
        // After four entries these six fields are computed. They stay enabled but take focus only
        // from a click, so Tab skips them.
        for (TFeldNamen f : {VgR, VgG, Abt, Luv, SW, GW}) {
            QCOMPARE(Status(f), CI_Ergebnis);
            QVERIFY(Feld(f)->isEnabled());
            QCOMPARE(Feld(f)->focusPolicy(), Qt::ClickFocus);
            QCOMPARE(Feld(f)->palette().color(QPalette::Base),
                     Farbe(DefaultStatusColors[CI_Ergebnis]));
        }
        QCOMPARE(Feld(VgG)->text(), QStringLiteral("87,01"));
        QCOMPARE(Feld(Luv)->text(), QStringLiteral("-009,35"));
        // The entered field keeps the colour for entered values.
        QCOMPARE(Feld(VeR)->palette().color(QPalette::Base),
                 Farbe(DefaultStatusColors[CI_Eingegeben]));
        QVERIFY(!Fenster->Bild().isNull());
        // The drawing has the size of the Image widget.
        QCOMPARE(Fenster->Bild().size(), Fenster->findChild<QWidget*>("Image")->size());

        // Shift+Enter goes back to the previous tab stop, over the computed fields.
        QTest::keyClick(Feld(MW), Qt::Key_Return, Qt::ShiftModifier);
        QTRY_COMPARE(QApplication::focusWidget(), Feld(VwG));
        // Enter never reaches the field.
        QCOMPARE(Feld(VwG)->text(), QStringLiteral("20,00"));
    }

    void enterUeberGesperrteFelder() {
        Zeigen();
        Fokus(Feld(VeG));
        // With only these two entries, the fields below become undefined and disabled.
        Eingeben(QStringLiteral("100"), Qt::Key_Return);
        Eingeben(QStringLiteral("45"), Qt::Key_Return);
        for (TFeldNamen f : {VgG, SW, GW, DevU, KSKU}) {
            QCOMPARE(Status(f), CI_Undef);
            QVERIFY(!Feld(f)->isEnabled());
            QCOMPARE(Feld(f)->palette().color(QPalette::Base),
                     Farbe(DefaultStatusColors[CI_Undef]));
        }
        QCOMPARE(QApplication::focusWidget(), Feld(VwG));
        Fokus(Feld(VgR));
        // Return in VgR skips the disabled VgG and lands on Abt.
        QTest::keyClick(Feld(VgR), Qt::Key_Return);
        QTRY_COMPARE(QApplication::focusWidget(), Feld(Abt));
        Fokus(Feld(Luv));
        // From Luv, Return skips the disabled SW and GW and lands on MW.
        QTest::keyClick(Feld(Luv), Qt::Key_Return);
        QTRY_COMPARE(QApplication::focusWidget(), Feld(MW));
        // Shift with Enter goes backwards over the same disabled fields.
        QTest::keyClick(Feld(MW), Qt::Key_Enter, Qt::ShiftModifier);
        QTRY_COMPARE(QApplication::focusWidget(), Feld(Luv));
        // Clicking into a field that the recompute disables passes the focus on.
        Fokus(Feld(VeR));
        QTest::keyClicks(Feld(VeR), QStringLiteral("90"));
        // Leaving VeR recomputes, which disables VgR, the target of the click, so the focus moves
        // on to MW.
        QTest::mouseClick(Feld(VgR), Qt::LeftButton);
        QCOMPARE(Status(VgR), CI_Undef);
        QCOMPARE(QApplication::focusWidget(), Feld(MW));
    }

    void tippfilter() {
        Zeigen();
        Fokus(Feld(VeR));
        // Traced: 'a' and '.' are dropped, the first ',' is kept and the second is dropped, giving
        // "12,34" with the cursor at the end, position 5.
        QTest::keyClicks(Feld(VeR), QStringLiteral("a1.2,3,4"));
        QCOMPARE(Feld(VeR)->text(), QStringLiteral("12,34"));
        QCOMPARE(Feld(VeR)->cursorPosition(), 5);
        Feld(VeR)->setCursorPosition(0);
        // A minus is accepted at position 0.
        QTest::keyClicks(Feld(VeR), QStringLiteral("-"));
        QCOMPARE(Feld(VeR)->text(), QStringLiteral("-12,34"));
        Feld(VeR)->setCursorPosition(3);
        // Inside the number, 'x' and '-' are both rejected, and the cursor stays at 3.
        QTest::keyClicks(Feld(VeR), QStringLiteral("x-"));
        QCOMPARE(Feld(VeR)->text(), QStringLiteral("-12,34"));
        QCOMPARE(Feld(VeR)->cursorPosition(), 3);
        // Nothing is read before the field is left.
        QCOMPARE(Status(VeR), CI_EingMoeglich);
    }

    void fehlerboxBeiMinus() {
        Zeigen();
        Fokus(Feld(VeG));
        Eingeben(QStringLiteral("100"), Qt::Key_Tab);
        // Snapshots taken so the rejected entry can be shown to change nothing.
        const TEingabeStatus vorher = Fenster->Rechner().EingabeStatus();
        const TWerte werteVorher = Fenster->Rechner().Werte();
        Fokus(Feld(VeR));
        // Answers the error box and records its text and title.
        test::TBoxBeantworter antwort;
        Eingeben(QStringLiteral("-"), Qt::Key_Tab);
        // The box appears only once the leave has been processed, so the check retries.
        QTRY_COMPARE(antwort.Texte.size(), 1);
        QCOMPARE(antwort.Texte.front(), QStringLiteral("'-' ist kein gültiger Gleitkommawert."));
        QCOMPARE(antwort.Titel.front(), QStringLiteral("Velorin"));
        // The field has the focus again, its text selected; nothing else changed.
        QTRY_COMPARE(QApplication::focusWidget(), Feld(VeR));
        // The rejected text is selected so it can be typed over.
        QCOMPARE(Feld(VeR)->selectedText(), QStringLiteral("-"));
        QCOMPARE(Fenster->Rechner().EingabeStatus(), vorher);
        QCOMPARE(Fenster->Rechner().Werte(), werteVorher);
        QCOMPARE(Feld(VeG)->text(), QStringLiteral("100,00"));
        QCOMPARE(Feld(VwR)->text(), QString());
        QCOMPARE(antwort.Texte.size(), 1);
        // Corrected, the field is read as usual.
        Eingeben(QStringLiteral("270"), Qt::Key_Tab);
        QCOMPARE(Status(VeR), CI_Eingegeben);
        QCOMPARE(Feld(VeR)->text(), QStringLiteral("270,00"));
    }

    void einheitenwechselOhneNeuberechnung() {
        TfrmNavolet& w = Zeigen();
        QComboBox* cbVeG = w.EinheitListe(0);
        Fokus(cbVeG);
        // One step down picks index 1.
        QTest::keyClick(cbVeG, Qt::Key_Down); // km/h, picked by the user
        QCOMPARE(cbVeG->currentText(), QStringLiteral("km/h"));
        Fokus(Feld(VeG));
        Eingeben(QStringLiteral("100"), Qt::Key_Tab);
        QCOMPARE(Status(VeG), CI_Eingegeben);
        // The stored value is converted to knots: 100 km/h times 0.539957.
        QCOMPARE(Fenster->Rechner().Werte()[VeG], 100.0f * 0.539957f);
        // Switching units below must only reformat the text; the statuses must not change.
        const TEingabeStatus status = Fenster->Rechner().EingabeStatus();
        const struct {
            int Index;
            const char* Text;
        } faelle[] = {{0, "54,00"}, {2, "62,14"}, {3, "27,78"}, {1, "100,00"}};
        for (const auto& fall : faelle) {
            cbVeG->setCurrentIndex(fall.Index);
            // setCurrentIndex does not emit activated, so the test emits it to act like a user's
            // choice.
            emit cbVeG->activated(fall.Index);
            QCOMPARE(Feld(VeG)->text(), QString::fromLatin1(fall.Text));
            QCOMPARE(Fenster->Rechner().EingabeStatus(), status);
        }
        // An empty speed field stays empty.
        w.EinheitListe(1)->setCurrentIndex(3);
        emit w.EinheitListe(1)->activated(3);
        // A field without a value stays empty when its unit changes.
        QCOMPARE(Feld(VwG)->text(), QString());
        // The next entry is read in the unit now chosen.
        Fokus(Feld(VwG));
        Eingeben(QStringLiteral("10"), Qt::Key_Tab);
        // An entry in the unit at index 3 is stored converted, here 10 times 1.943861.
        QCOMPARE(Fenster->Rechner().Werte()[VwG], 10.0f * 1.943861f);
    }

    void zuruecksetzenUndBerechnetesFeldVerlassen() {
        TfrmNavolet& w = Zeigen();
        Fokus(Feld(VeR));
        for (const char* text : {"90", "100", "45", "20"})
            Eingeben(QString::fromLatin1(text), Qt::Key_Return);
        QVERIFY(!w.Bild().isNull());

        // Clicked from another field, a computed field passes the focus on at once.
        QTest::mouseClick(Feld(Abt), Qt::LeftButton);
        // Clicked from a field, the computed Abt hands the focus on to MW and stays a result.
        QCOMPARE(QApplication::focusWidget(), Feld(MW));
        QCOMPARE(Status(Abt), CI_Ergebnis);
        // Reached from a unit list it keeps it; leaving it then makes it the only entry and
        // clears the drawing.
        Fokus(w.EinheitListe(0));
        // Reached from a unit list, the click leaves the focus in Abt.
        QTest::mouseClick(Feld(Abt), Qt::LeftButton);
        QCOMPARE(QApplication::focusWidget(), Feld(Abt));
        QTest::mouseClick(Feld(MW), Qt::LeftButton);
        // Leaving Abt turns it into an entry, and VeR is cleared back to input possible.
        QCOMPARE(Status(Abt), CI_Eingegeben);
        QCOMPARE(Feld(Abt)->text(), QStringLiteral("009,35"));
        QCOMPARE(Feld(VeR)->text(), QString());
        QCOMPARE(Status(VeR), CI_EingMoeglich);
        QVERIFY(w.Bild().isNull());

        Fokus(Feld(VeR));
        for (const char* text : {"90", "100", "45", "20"})
            Eingeben(QString::fromLatin1(text), Qt::Key_Return);
        QVERIFY(!w.Bild().isNull());
        // The reset returns every field to empty, enabled and a tab stop, with the default colour
        // for input possible, and clears the drawing.
        QTest::mouseClick(w.findChild<QPushButton*>("btnZurueckSetzen"), Qt::LeftButton);
        for (int f = 0; f < FeldAnzahl; ++f) {
            QLineEdit* feld = Feld(static_cast<TFeldNamen>(f));
            QVERIFY(feld->text().isEmpty());
            QVERIFY(feld->isEnabled());
            QVERIFY(feld->focusPolicy() & Qt::TabFocus);
            QCOMPARE(feld->palette().color(QPalette::Base),
                     Farbe(DefaultStatusColors[CI_EingMoeglich]));
        }
        QVERIFY(w.Bild().isNull());
    }

    void zeichnungBleibtUndFolgtDerGroesse() {
        TfrmNavolet& w = Zeigen();
        Fokus(Feld(VeR));
        for (const char* text : {"90", "100", "45", "20"})
            Eingeben(QString::fromLatin1(text), Qt::Key_Return);
        // An entry removed: the triangle is no longer drawable, the picture stays.
        Fokus(Feld(VwG));
        Feld(VwG)->clear();
        // With VwG cleared, the entries are no longer enough to draw, yet the old picture is kept.
        QTest::keyClick(Feld(VwG), Qt::Key_Tab);
        QVERIFY(!IstZeichenbar(Fenster->Rechner().EingabeStatus()));
        QVERIFY(!w.Bild().isNull());
        w.resize(900, 700);
        auto* image = w.findChild<QWidget*>("Image");
        // After the resize, the kept picture is redrawn to the new Image size; layout is applied
        // late, hence the retry.
        QTRY_COMPARE(w.Bild().size(), image->size());
    }

    // A value wider than its field shows its start and a mark that it goes on, never another
    // number; the status bar holds the whole value. The field's text stays whole.
    void langeWerte_data() {
        // Each row gives the field, the typed text, the full text expected after leaving, and
        // whether the shown text is shortened.
        QTest::addColumn<int>("feld");
        QTest::addColumn<QString>("eingabe");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("gekuerzt");
        QTest::newRow("passt") << int(VeG) << "120"
                               << "120,00" << false;
        QTest::newRow("sechs Stellen") << int(VeG) << "123456"
                                       << "123456,00" << true;
        // The value passes through a float, which keeps about seven significant digits, so it
        // comes back as 1234568 followed by zeros.
        QTest::newRow("zwanzig Stellen") << int(VwG) << "12345678901234567890"
                                         << "12345680000000000000,00" << true;
    }
    void langeWerte() {
        QFETCH(int, feld);
        QFETCH(QString, eingabe);
        QFETCH(QString, text);
        QFETCH(bool, gekuerzt);
        TfrmNavolet& w = Zeigen();
        const auto f = static_cast<TFeldNamen>(feld);
        Fokus(Feld(f));
        Eingeben(eingabe, Qt::Key_Tab);
        QCOMPARE(Feld(f)->text(), text);
        const QString gezeigt = Feld(f)->AngezeigterText();
        QCOMPARE(Feld(f)->Gekuerzt(), gekuerzt);
        if (gekuerzt) {
            // A shortened text ends in the ellipsis character and keeps at least two characters
            // before it.
            QVERIFY2(gezeigt.endsWith(QChar(0x2026)) && gezeigt.size() >= 3, qPrintable(gezeigt));
            // The shown part without the ellipsis must be the start of the full text.
            QVERIFY(text.startsWith(gezeigt.chopped(1)));
        } else {
            QCOMPARE(gezeigt, text);
        }
        // With the focus the status bar holds the whole value; leaving changes nothing.
        const float wert = w.Rechner().Werte()[f];
        Fokus(Feld(f));
        // The status bar shows the whole value only when the field is shortened.
        QCOMPARE(w.statusBar()->currentMessage().contains(text), gekuerzt);
        QTest::keyClick(Feld(f), Qt::Key_Tab);
        QCOMPARE(w.Rechner().Werte()[f], wert);
        QCOMPARE(Feld(f)->text(), text);
        QVERIFY(!w.statusBar()->currentMessage().contains(text));
    }

    void langerBerechneterWert() {
        TfrmNavolet& w = Zeigen();
        Fokus(Feld(VeR));
        // 123456 as VeG makes the computed VgG too wide for its field.
        for (const char* text : {"90", "123456", "45", "20"})
            Eingeben(QString::fromLatin1(text), Qt::Key_Return);
        QCOMPARE(Status(VgG), CI_Ergebnis);
        QVERIFY(Feld(VgG)->Gekuerzt());
        QVERIFY(Feld(VgG)->AngezeigterText().endsWith(QChar(0x2026)));
        // The mouse over it shows its whole value beside the hint.
        QEvent enter(QEvent::Enter);
        QCoreApplication::sendEvent(Feld(VgG), &enter);
        QVERIFY2(w.statusBar()->currentMessage().startsWith(
                     QStringLiteral("bitte Betrag der Grundgeschwindigkeit eingeben")) &&
                     w.statusBar()->currentMessage().endsWith(Feld(VgG)->text()),
                 qPrintable(w.statusBar()->currentMessage()));
    }

    // The drawing has as many pixels as the screen shows for its area.
    void zeichnungInBildschirmpixeln() {
        TfrmNavolet& w = Zeigen();
        Fokus(Feld(VeR));
        for (const char* text : {"90", "100", "45", "20"})
            Eingeben(QString::fromLatin1(text), Qt::Key_Return);
        auto* image = w.findChild<QWidget*>("Image");
        // The ratio equals QT_SCALE_FACTOR, or 1 when it is not set.
        QCOMPARE(image->devicePixelRatioF(),
                 qEnvironmentVariable("QT_SCALE_FACTOR", QStringLiteral("1")).toDouble());
        QCOMPARE(w.Bild().devicePixelRatio(), image->devicePixelRatioF());
        QCOMPARE(w.Bild().deviceIndependentSize(), QSizeF(image->size()));
        // After the shrink, the picture is rebuilt to match the new size at the same ratio.
        w.resize(w.width() - 20, w.height() - 10);
        QTRY_COMPARE(w.Bild().deviceIndependentSize(), QSizeF(image->size()));
        QCOMPARE(w.Bild().devicePixelRatio(), image->devicePixelRatioF());
    }

    // Whatever the screen, the whole window with its exit button and status bar is on it, also
    // maximised.
    void fensterPasstAufDenBildschirm() {
        TfrmNavolet& w = Zeigen();
        const QRect frei = w.screen()->availableGeometry();
        // All three rectangles are compared in global coordinates against the free area of the
        // window's screen.
        const auto aufDemBildschirm = [&] {
            const QWidget* beenden = w.findChild<QWidget*>("btnBeenden");
            return frei.contains(w.frameGeometry()) &&
                   frei.contains(QRect(beenden->mapToGlobal(QPoint(0, 0)), beenden->size())) &&
                   frei.contains(
                       QRect(w.statusBar()->mapToGlobal(QPoint(0, 0)), w.statusBar()->size()));
        };
        QTRY_VERIFY(aufDemBildschirm());
        // The minimum height plus the decoration height must fit, or a user could not shrink the
        // window onto the screen.
        QVERIFY(w.minimumHeight() + w.frameGeometry().height() - w.height() <= frei.height());
        w.showMaximized();
        // Maximising takes effect late, so the test waits for it before checking again.
        QTRY_VERIFY(w.isMaximized());
        QTRY_VERIFY(aufDemBildschirm());
    }

    void hinweisInDerStatusleiste() {
        TfrmNavolet& w = Zeigen();
        QEvent enter(QEvent::Enter);
        QCoreApplication::sendEvent(Feld(VeR), &enter);
        // Each field has its own hint, shown when the mouse enters.
        QCOMPARE(w.statusBar()->currentMessage(),
                 QStringLiteral("bitte Richtung der Eigengeschwindigkeit eingeben"));
        QCoreApplication::sendEvent(Feld(VgR), &enter);
        QCOMPARE(w.statusBar()->currentMessage(),
                 QStringLiteral("bitte Richtung der Grundgeschwindigkeit eingeben"));
        QEvent leave(QEvent::Leave);
        QCoreApplication::sendEvent(Feld(VgR), &leave);
        // Leaving clears the hint.
        QCOMPARE(w.statusBar()->currentMessage(), QString());
        QCoreApplication::sendEvent(w.EinheitListe(3), &enter);
        // The unit lists show no hint.
        QCOMPARE(w.statusBar()->currentMessage(), QString());
    }

    void farbenBeimSchliessenGeschrieben() {
        TIniFile vorher(test::EinstellungsDatei(Ordner.Daten).toStdString());
        // Written before Zeigen, so the window starts with these values and must write them back
        // on close.
        vorher.WriteInteger("StatusColors", "CI_Ergebnis", 0x112233);
        vorher.WriteInteger("StatusColors", "LinienbreiteVektoren", 25);
        TfrmNavolet& w = Zeigen();
        QCOMPARE(w.Darstellung().LinienBreiteVektoren, 25);
        Fokus(Feld(VeR));
        QTest::keyClicks(Feld(VeR), QStringLiteral("12"));
        // Taken before close, so the path is known after the window is gone.
        const std::string pfad = w.IniPfad();
        QVERIFY(w.close());
        // Closing leaves the field, but nothing is computed any more.
        QCOMPARE(Status(VeR), CI_EingMoeglich);
        const TIniText ini = TIniText::Laden(pfad);
        QCOMPARE(ini.ReadInteger("StatusColors", "CI_Ergebnis", 0), 0x112233);
        // A colour not set beforehand is written with its default.
        QCOMPARE(ini.ReadInteger("StatusColors", "CI_undef", 0), 0xFF0000);
        QCOMPARE(ini.ReadInteger("StatusColors", "LinienbreiteVektoren", 0), 25);
        QCOMPARE(ini.ReadInteger("StatusColors", "LinienbreiteNord", 0), 1);
        // Only destroying the window writes its placement section.
        Fenster.reset();
        // The placement is written when the window goes.
        QVERIFY(TIniText::Laden(pfad).SectionExists("frmNavolet"));
    }

    void startMaximiert() {
        TIniFile ini(test::EinstellungsDatei(Ordner.Daten).toStdString());
        // The placement section, read at construction, tells the window to start maximised.
        ini.WriteInteger("frmNavolet", "WindowState", 1);
        TfrmNavolet& w = Zeigen();
        QTRY_VERIFY(w.isMaximized());
    }

    void datenordnerNichtAnlegbar() {
        // A file stands where the data folders should be.
        QTemporaryDir ort;
        const QString datei = ort.filePath(QStringLiteral("datei"));
        QFile f(datei);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.close();
        // A regular file as the data home means no folder below it can be created.
        qputenv("XDG_DATA_HOME", datei.toLocal8Bit());
        {
            test::TBoxBeantworter antwort;
            {
                TfrmNavolet w(Ordner.Programm);
                // The constructor records a request to quit instead of going on normally.
                QVERIFY(w.BeendenAngefordert());
            }
            QVERIFY(antwort.Texte.contains(QStringLiteral("Verzeichnis ") + datei +
                                           QStringLiteral("/Orvat/Velorin/ konnte nicht angelegt "
                                                          "werden")));
        }
        // Restores the data home, because later tests read and write their settings there.
        qputenv("XDG_DATA_HOME", Ordner.Daten.toLocal8Bit());
    }

    void menueBaum() {
        TfrmNavolet& w = Zeigen();
        struct {
            const char* Name;
            const char* Titel;
            int Tag;
        } const eintraege[] = {
            {"beenden1", "Programm beenden", 0},
            {"MacOS2", "MacOS", 0},
            {"WinXP2", "WinXP", 1},
            {"DeepBlue2", "DeepBlue", 2},
            {"Protein2", "Protein", 3},
            {"BlueGrass2", "BlueGrass", 4},
            {"Default2", "Default", 5},
            {"FaL", "Farben und Linien", 0},
            {"Hilfeanzeigen1", "Hilfe anzeigen", 0},
            {"Info1", "Info", 0},
            {"NeueAufgabe1", "&Neue Aufgabe…", 0},
        };
        // Each action is found by name and must have its text and tag, must not be checkable, and
        // must have no shortcut.
        for (const auto& e : eintraege) {
            auto* a = w.findChild<QAction*>(QLatin1String(e.Name));
            QVERIFY2(a, e.Name);
            QCOMPARE(a->text(), QString::fromUtf8(e.Titel));
            QCOMPARE(a->property("tag").toInt(), e.Tag);
            QVERIFY(!a->isCheckable());
            QVERIFY(a->shortcut().isEmpty());
        }
        QStringList oben;
        // Order of the top-level menus as the menu bar holds them.
        for (QAction* a : w.menuBar()->actions())
            oben << a->text();
        // The exercises stand between the view and the help.
        QCOMPARE(oben, (QStringList{"Datei", "Ansicht", "Üb&ung", "Hilfe"}));
        QVERIFY(w.findChild<QMenu*>(QStringLiteral("Design1")));
    }

    void designBefehle() {
        TfrmNavolet& w = Zeigen();
        const std::string start = w.SteuerVar().Theme.ThemeFile;
        // At start the theme file is held as a full path, which is longer than the bare file name.
        QVERIFY(start.size() > std::string("MP10.ssk").size()); // full path at start
        // The panels carry the start design's colour from the first moment.
        QCOMPARE(w.findChild<TPanel*>("suiPnlEingabe")->palette().color(QPalette::Window),
                 SkinFarbe());
        const struct {
            const char* Eintrag;
            TUIStyle Stil;
        } folge[] = {{"MacOS2", TUIStyle::MacOS},         {"WinXP2", TUIStyle::WinXP},
                     {"DeepBlue2", TUIStyle::DeepBlue},   {"Protein2", TUIStyle::Protein},
                     {"BlueGrass2", TUIStyle::BlueGlass}, {"Default2", TUIStyle::FromThemeFile}};
        for (const auto& f : folge) {
            // Each design entry sets its style. Only the last entry replaces the theme file, with
            // the bare name; the others keep the start path.
            w.findChild<QAction*>(QLatin1String(f.Eintrag))->trigger();
            QCOMPARE(w.SteuerVar().Theme.UIStyle, f.Stil);
            QCOMPARE(w.SteuerVar().Theme.ThemeFile,
                     f.Stil == TUIStyle::FromThemeFile ? std::string("MP10.ssk") : start);
            QVERIFY(w.isVisible());
            // Panels and unit lists take the new skin colour.
            const QColor skin = SkinFarbe();
            QCOMPARE(w.findChild<TPanel*>("suiPnlEingabe")->palette().color(QPalette::Window),
                     skin);
            QCOMPARE(w.EinheitListe(3)->palette().color(QPalette::Button), skin);
            // The fields keep the colours of their statuses.
            QCOMPARE(Feld(VeR)->palette().color(QPalette::Base),
                     Farbe(w.Darstellung().StatusColors[Status(VeR)]));
            // The rendered centre pixel must show the status colour too, so the design does not
            // paint over the field's palette.
            const QImage bild = Feld(VeR)->grab().toImage();
            QCOMPARE(bild.pixelColor(bild.width() / 2, bild.height() / 2),
                     Farbe(w.Darstellung().StatusColors[Status(VeR)]));
        }
    }

    // Every field shows the colour of its status, on screen as in its palette.
    void FarbenPruefen(const char* wann) {
        // Checks every field's palette and a rendered pixel against the colour of its current
        // status; wann names the moment in failure messages.
        const TStatusColors& farben = Fenster->Darstellung().StatusColors;
        for (int i = 0; i < FeldAnzahl; ++i) {
            const auto f = static_cast<TFeldNamen>(i);
            const QColor soll = Farbe(farben[Status(f)]);
            const QString wo =
                QStringLiteral("%1, %2").arg(QLatin1String(wann), Feld(f)->objectName());
            QVERIFY2(Feld(f)->palette().color(QPalette::Base) == soll, qPrintable(wo));
            // Left of the right-aligned text, inside the frame.
            const QImage bild = Feld(f)->grab().toImage();
            QVERIFY2(bild.pixelColor(4, bild.height() / 2) == soll, qPrintable(wo));
        }
    }

    void statusfarbenUeberDesignsUndDialog() {
        TfrmNavolet& w = Zeigen();
        Fokus(Feld(VeR));
        for (const char* text : {"90", "100", "45"})
            Eingeben(QString::fromLatin1(text), Qt::Key_Tab);
        Fokus(Feld(MW));
        // Three entries, then a value in MW, give four distinct statuses across the fields, as
        // checked next.
        Eingeben(QStringLiteral("5"), Qt::Key_Tab);
        QSet<int> vorhanden;
        for (int f = 0; f < FeldAnzahl; ++f)
            vorhanden.insert(Status(static_cast<TFeldNamen>(f)));
        QCOMPARE(vorhanden.size(), 4);
        FarbenPruefen("Eingaben");

        for (const char* eintrag :
             {"WinXP2", "MacOS2", "DeepBlue2", "Protein2", "BlueGrass2", "Default2"}) {
            w.findChild<QAction*>(QLatin1String(eintrag))->trigger();
            FarbenPruefen(eintrag);
        }
        // Confirmed with a new colour for computed fields only, and once unchanged.
        for (const TColor ergebnis : {TColor(0x4080C0), TColor(0x4080C0)}) {
            // The handler runs on the next dialog named frmFuL: it changes only the colour for
            // computed fields and confirms.
            test::NaechstesModal(QStringLiteral("frmFuL"), [&](QWidget* dialog) {
                auto* ful = static_cast<TfrmFuL*>(dialog);
                ful->StatusColors[CI_Ergebnis] = ergebnis;
                dialog->findChild<QPushButton*>(QStringLiteral("btnOK"))->click();
            });
            w.findChild<QAction*>(QStringLiteral("FaL"))->trigger();
            QCOMPARE(w.Darstellung().StatusColors[CI_Ergebnis], ergebnis);
            FarbenPruefen("Farben und Linien");
            // A design switch after the dialog must keep the new colours.
            w.findChild<QAction*>(QStringLiteral("WinXP2"))->trigger();
            FarbenPruefen("WinXP nach Farben und Linien");
        }
        // A recompute and the reset after a design change.
        Fokus(Feld(VwG));
        Eingeben(QStringLiteral("20"), Qt::Key_Tab);
        FarbenPruefen("Neuberechnung");
        w.findChild<QAction*>(QStringLiteral("Protein2"))->trigger();
        QTest::mouseClick(w.findChild<QPushButton*>("btnZurueckSetzen"), Qt::LeftButton);
        FarbenPruefen("zuruecksetzen");
    }

    void farbenUndLinienUeberDasMenue() {
        TfrmNavolet& w = Zeigen();
        const TDarstellung vorher = w.Darstellung();
        bool beantwortet = false;
        test::NaechstesModal(QStringLiteral("frmFuL"), [&](QWidget* dialog) {
            // Only the line width is changed, to 4, so the status colours must stay as before.
            dialog->findChild<QSpinBox*>(QStringLiteral("edtBreite"))->setValue(4);
            dialog->findChild<QPushButton*>(QStringLiteral("btnOK"))->click();
            beantwortet = true;
        });
        w.findChild<QAction*>(QStringLiteral("FaL"))->trigger();
        QVERIFY(beantwortet);
        QCOMPARE(w.Darstellung().LinienBreiteVektoren, 4);
        QCOMPARE(w.Darstellung().StatusColors, vorher.StatusColors);
    }

    void hilfeUndInfo() {
        TfrmNavolet& w = Zeigen();
        w.findChild<QAction*>(QStringLiteral("Hilfeanzeigen1"))->trigger();
        QVERIFY(THilfeFenster::Offenes() != nullptr);
        // The help window is deleted here so it does not outlive the test.
        delete THilfeFenster::Offenes();

        bool geoeffnet = false;
        test::NaechstesModal(QStringLiteral("frmInfo"), [&](QWidget* dialog) {
            geoeffnet = true;
            // Closing the dialog from inside the handler lets trigger return.
            dialog->findChild<QPushButton*>(QStringLiteral("btnZurueck"))->click();
        });
        w.findChild<QAction*>(QStringLiteral("Info1"))->trigger();
        QVERIFY(geoeffnet);
    }

    void infoOhneModulMeldetSich() {
        QTemporaryDir ordner;
        // A module that is no module, and then none at all.
        QFile falsch(ordner.filePath(QLatin1String(InfoModulDatei)));
        // The first round uses a file that is not a module; the end of that round removes it, so
        // the second round has no module at all.
        QVERIFY(falsch.open(QIODevice::WriteOnly) && falsch.write("kein Modul") > 0);
        falsch.close();
        for (int runde = 0; runde < 2; ++runde) {
            test::TBoxBeantworter antwort;
            TfrmNavolet w(ordner.path());
            antwort.Texte.clear(); // the start's own message about the missing help file
            w.findChild<QAction*>(QStringLiteral("Info1"))->trigger();
            QCOMPARE(antwort.Texte.size(), 1);
            QVERIFY2(antwort.Texte.front().startsWith(
                         QStringLiteral("Die Programminformation kann nicht angezeigt werden.")),
                     qPrintable(antwort.Texte.front()));
            QVERIFY2(antwort.Texte.front().contains(
                         runde == 0 ? QStringLiteral("kein ladbares Programmmodul")
                                    : QStringLiteral(": nicht vorhanden")),
                     qPrintable(antwort.Texte.front()));
            // In the second round the file is already gone.
            QFile::remove(falsch.fileName());
        }
    }

    void hilfeOhneDateiMeldetSich() {
        QTemporaryDir leer;
        test::TBoxBeantworter antwort;
        TfrmNavolet w(leer.path());
        w.findChild<QAction*>(QStringLiteral("Hilfeanzeigen1"))->trigger();
        // One message comes when the window starts and one when help is requested; no help window
        // opens.
        QCOMPARE(antwort.Texte.size(), 2); // at start and on the request
        QVERIFY(THilfeFenster::Offenes() == nullptr);
    }

    void beendenUeberMenueUndKnopf() {
        for (const char* weg : {"menu", "button"}) {
            TfrmNavolet& w = Zeigen();
            const std::string pfad = w.IniPfad();
            // Removing the file first proves that the save comes from exiting.
            QFile::remove(QString::fromStdString(pfad));
            if (weg[0] == 'm')
                w.findChild<QAction*>(QStringLiteral("beenden1"))->trigger();
            else
                w.findChild<QPushButton*>(QStringLiteral("btnBeenden"))->click();
            // Either way the window is hidden and the colour section is written.
            QVERIFY(!w.isVisible());
            QVERIFY(TIniText::Laden(pfad).SectionExists("StatusColors"));
        }
    }

    void hilfeDateiFehlt() {
        QTemporaryDir leer;
        test::TBoxBeantworter antwort;
        TfrmNavolet w(leer.path());
        QCOMPARE(antwort.Texte.size(), 1);
        // Only the missing help file is reported at start, with its full path.
        QCOMPARE(antwort.Texte.front(), QStringLiteral("Hilfe-Datei nicht gefunden\n") +
                                            leer.path() + QStringLiteral("/NV.chm"));
        // The window still keeps the expected help path.
        QCOMPARE(w.HilfeDatei(), leer.path() + QStringLiteral("/NV.chm"));
    }
};

int main(int argc, char* argv[]) {
    QTemporaryDir basis;
    // The data files of the build's program folder: help file, theme, info document, module.
    Ordner = test::OrdnerEinrichten(basis.path(), QStringLiteral(VELORIN_PROGRAMMORDNER),
                                    {QStringLiteral("NV.chm"), QStringLiteral("MP10.ssk"),
                                     QStringLiteral("Info.html"), QLatin1String(InfoModulDatei)});
    // The screen is set up before QApplication is created; otherwise the run exits with 1.
    if (!test::BildschirmEinrichten(basis.path())) return 1;

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Velorin"));
    TFensterTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "fenster_test.moc"
