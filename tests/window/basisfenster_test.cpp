/*
 * Tests how the base window remembers where it was placed, using an INI file kept in a fresh
 * temporary data folder for each test. Each test builds a TfrmBase from the design rectangle, then
 * shows, moves, resizes or changes its state. It then destroys the window and reads the five
 * placement keys back from the file. The tests expect the file to be read when the window is
 * constructed and written when it is destroyed. So Schreiben seeds a file before Fenster is
 * called, and most checks follow the closing of an inner scope. main sets up the screen before the
 * QApplication exists.
 */
#include "storage/IniDatei.h"
#include "system/ShellDienste.h"
#include "tests/support/Umgebung.h"
#include "window/BasisFenster.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QScreen>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <memory>

using namespace velorin;

namespace {

// Bounds every window is built with; 749x607 at 0,0 is the placement expected whenever the file
// gives no usable value for a key.
const QRect Design(0, 0, 749, 607);
// Section the window reads and writes; the tests also expect it as the window's objectName.
const char* const Section = "frmTest";

} // namespace

class TestBasisFenster : public QObject {
    Q_OBJECT

private:
    // Replaced in init, so each test function starts with an empty data folder.
    std::unique_ptr<QTemporaryDir> FTemp;
    // Full path where the tests expect the window's INI file, set in init below the temporary
    // folder.
    QString FIni;

    // The window reads its section when constructed, so any file written by Schreiben must exist
    // before this call.
    std::unique_ptr<TfrmBase> Fenster() {
        return std::make_unique<TfrmBase>(QString::fromLatin1(Section), Design);
    }
    // QVERIFY here only leaves this helper on failure; the calling test goes on with an unexposed
    // window.
    static void Zeigen(TfrmBase& f) {
        f.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f));
    }
    // Spins the event loop briefly so queued move, resize and state events reach the window before
    // the next check.
    static void Warten() { QTest::qWait(20); }

    // Loads the file anew on every call, so it sees the last save; "-" marks a missing key, which
    // keeps a missing key apart from a stored 0.
    QString Wert(const char* key) const {
        return QString::fromStdString(
            TIniText::Laden(QFile::encodeName(FIni).toStdString()).ReadString(Section, key, "-"));
    }
    // Same order as the keys are expected in the file (see ersterStart).
    QStringList Werte() const {
        return {Wert("WindowState"), Wert("Left"), Wert("Top"), Wert("Width"), Wert("Height")};
    }
    // init made only the temporary root, so the folder chain is created first; WriteOnly
    // truncates, and the file closes when f leaves scope.
    void Schreiben(const QByteArray& inhalt) {
        QVERIFY(QDir().mkpath(QFileInfo(FIni).path()));
        QFile f(FIni);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(inhalt);
    }

private slots:
    void init() {
        FTemp = std::make_unique<QTemporaryDir>();
        // The window's INI path is derived below the data home, so this puts it inside the
        // temporary folder; the folder name ERWARTETE_FIRMA comes from the build.
        qputenv("XDG_DATA_HOME", QFile::encodeName(FTemp->path()));
        FIni = FTemp->filePath(
            QStringLiteral(ERWARTETE_FIRMA "/Velorin/velorin-tests-basisfenster.ini"));
    }

    // With no file, the window opens at the design bounds, and destruction writes state 0, left 0,
    // top 0, width 749 and height 607.
    void ersterStart() {
        {
            auto f = Fenster();
            QCOMPARE(f->IniFileName(), FIni);
            // The folder must exist right after construction, before any save.
            QVERIFY(QFileInfo(FIni).dir().exists()); // before anything was written
            QCOMPARE(f->VersionInfo().size(), 6);
            QCOMPARE(ValueOf(f->VersionInfo(), "product name"), QStringLiteral("Velorin"));
            QCOMPARE(f->objectName(), QStringLiteral("frmTest"));
            Zeigen(*f);
            QCOMPARE(f->windowState(), Qt::WindowNoState);
            QCOMPARE(f->geometry().size(), Design.size());
            QCOMPARE(f->pos(), Design.topLeft());
        }
        // Checked after the scope closes, so the values come from the destructor's save.
        QCOMPARE(Werte(), (QStringList{"0", "0", "0", "749", "607"}));
        // Written in this order.
        QFile ini(FIni);
        QVERIFY(ini.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(ini.readAll());
        QStringList keys;
        // Keeps the text left of each '=' in file order; the section header and blank lines have
        // no '=' and drop out.
        for (const QString& zeile : text.split(QLatin1Char('\n')))
            if (zeile.contains(QLatin1Char('='))) keys << zeile.section(QLatin1Char('='), 0, 0);
        QCOMPARE(keys, (QStringList{"WindowState", "Left", "Top", "Width", "Height"}));
    }

    // The window is moved to 100,50, resized to 800x600, then maximised. The file must keep state
    // 1 with these normal bounds rather than the maximised ones. The next window starts maximised
    // and restores to them.
    void maximiertBeendetUndWiederhergestellt() {
        {
            auto f = Fenster();
            Zeigen(*f);
            f->move(100, 50);
            f->resize(800, 600);
            Warten();
            QCOMPARE(f->ResizeWidth(), 800);
            f->setWindowState(Qt::WindowMaximized);
            Warten();
            // Maximised, the window sits at or past the screen's top left corner, so its live
            // position no longer matches the 100,50 that must be saved.
            QVERIFY(f->pos().x() <= 0 && f->pos().y() <= 0);
        }
        QCOMPARE(Werte(), (QStringList{"1", "100", "50", "800", "600"}));

        auto f = Fenster();
        // The stored state is applied in the constructor, before show.
        QVERIFY(f->windowState().testFlag(Qt::WindowMaximized));
        Zeigen(*f);
        f->setWindowState(Qt::WindowNoState);
        Warten();
        QCOMPARE(f->geometry().size(), QSize(800, 600));
        QCOMPARE(f->pos(), QPoint(100, 50));
        // Recording again after the restore.
        f->move(120, 70);
        Warten();
        // Destroying the window here triggers the save that the next line reads.
        f.reset();
        QCOMPARE(Werte(), (QStringList{"0", "120", "70", "800", "600"}));
    }

    // Minimising must not be stored: the file gets state 0, the last normal position 100,50 and
    // the design size.
    void minimiertBeendet() {
        {
            auto f = Fenster();
            Zeigen(*f);
            f->move(100, 50);
            Warten();
            f->setWindowState(Qt::WindowMinimized);
            Warten();
        }
        QCOMPARE(Werte(), (QStringList{"0", "100", "50", "749", "607"}));
    }

    // A move to x 0 keeps the old left of 100 but takes top 80. A move to a negative x keeps left
    // 100 but takes top 90. A resize stores the position even when x is negative.
    void randUndNegativeLinkePosition() {
        {
            auto f = Fenster();
            Zeigen(*f);
            f->move(100, 50);
            Warten();
            f->move(0, 80); // the left screen edge: left stays, top is taken
            Warten();
        }
        QCOMPARE(Werte(), (QStringList{"0", "100", "80", "749", "607"}));
        {
            auto f = Fenster();
            Zeigen(*f);
            f->move(-40, 90);
            Warten();
            QVERIFY(f->pos().x() < 0);
        }
        QCOMPARE(Werte(), (QStringList{"0", "100", "90", "749", "607"}));
        // The real x after the resize depends on where the platform put the window, so it is read
        // live and compared after the save.
        int links = 0;
        {
            auto f = Fenster();
            Zeigen(*f);
            f->move(-40, 90);
            Warten();
            f->resize(700, 500); // a resize takes the position whatever its sign
            Warten();
            links = f->pos().x();
            QVERIFY(links < 0);
        }
        QCOMPARE(Werte(), (QStringList{"0", QString::number(links), "90", "700", "500"}));
    }

    // Each row gives file contents, whether the window must start maximised, and the normal bounds
    // expected after show.
    void gespeicherteWerte_data() {
        QTest::addColumn<QByteArray>("ini");
        QTest::addColumn<bool>("maximiert");
        QTest::addColumn<QRect>("grenzen");
        // WindowState 7 counts as maximised; the normal bounds come from the file.
        QTest::newRow("WindowState 7")
            << QByteArray("[frmTest]\nWindowState=7\nLeft=10\nTop=20\nWidth=640\nHeight=480\n")
            << true << QRect(10, 20, 640, 480);
        // Section and key names are matched without regard to case. A width that is not a number
        // falls back to 749, while Left 5 and Top 6 are used.
        QTest::newRow("Width abc") << QByteArray("[FRMTEST]\nwidth=abc\nLeft=5\nTop=6\n") << false
                                   << QRect(5, 6, 749, 607);
        // Values are read with a hex prefix: 0x320 gives 800 and 0x258 gives 600.
        QTest::newRow("Width 0x320") << QByteArray("[frmTest]\nWidth=0x320\nHeight=0x258\n")
                                     << false << QRect(0, 0, 800, 600);
        // Partly off the screen: moved onto it.
        QTest::newRow("negative Left")
            << QByteArray("[frmTest]\nLeft=-30\nTop=-5\n") << false << QRect(0, 0, 749, 607);
        // A zero or negative size falls back to the design size.
        QTest::newRow("Width 0, Height negativ")
            << QByteArray("[frmTest]\nWidth=0\nHeight=-3\n") << false << QRect(0, 0, 749, 607);
        // A section with another name is ignored, so the window uses the design bounds.
        QTest::newRow("andere Section")
            << QByteArray("[frmAnders]\nWidth=100\n") << false << QRect(0, 0, 749, 607);
    }
    // ResizeWidth and ResizeHeight are checked before show, so they reflect what construction
    // parsed from the file.
    void gespeicherteWerte() {
        QFETCH(QByteArray, ini);
        QFETCH(bool, maximiert);
        QFETCH(QRect, grenzen);
        Schreiben(ini);
        auto f = Fenster();
        QCOMPARE(f->windowState().testFlag(Qt::WindowMaximized), maximiert);
        QCOMPARE(f->ResizeWidth(), grenzen.width());
        QCOMPARE(f->ResizeHeight(), grenzen.height());
        Zeigen(*f);
        // Leaving the maximised state first makes the compared rectangle the normal bounds.
        if (maximiert) f->setWindowState(Qt::WindowNoState);
        Warten();
        QCOMPARE(QRect(f->pos(), f->size()), grenzen);
    }

    // Remembered bounds that do not fit the screen: the window is fitted onto its free area
    // before it shows; the file keeps the remembered values as long as nobody moves the window.
    void zuGrossOderAusserhalb_data() {
        // Each row gives file contents, the five values expected in the file afterwards, and a
        // minimum height to set, where 0 means none.
        QTest::addColumn<QByteArray>("ini");
        QTest::addColumn<QStringList>("geschrieben");
        QTest::addColumn<int>("mindestHoehe");
        // Oversized values are fitted on screen but written back unchanged.
        QTest::newRow("16777215") << QByteArray("[frmTest]\nWidth=16777215\nHeight=16777215\n")
                                  << QStringList{"0", "0", "0", "16777215", "16777215"} << 0;
        QTest::newRow("40000x30000") << QByteArray("[frmTest]\nWidth=40000\nHeight=30000\n")
                                     << QStringList{"0", "0", "0", "40000", "30000"} << 0;
        // The largest and smallest int values survive the round trip as text.
        QTest::newRow("groesste Zahlen")
            << QByteArray("[frmTest]\nLeft=2147483647\nTop=-2147483648\nWidth=2147483647\n"
                          "Height=2147483647\n")
            << QStringList{"0", "2147483647", "-2147483648", "2147483647", "2147483647"} << 0;
        // A negative size is not kept: the file gets the design size back, while position 20,30
        // stays.
        QTest::newRow("negative Groesse")
            << QByteArray("[frmTest]\nLeft=20\nTop=30\nWidth=-800\nHeight=-600\n")
            << QStringList{"0", "20", "30", "749", "607"} << 0;
        QTest::newRow("weit weg") << QByteArray("[frmTest]\nLeft=100000\nTop=-90000\n")
                                  << QStringList{"0", "100000", "-90000", "749", "607"} << 0;
        // The file says maximised, but the test restores the window before it closes, so state 0
        // is written while the remembered bounds stay.
        QTest::newRow("weit weg, maximiert")
            << QByteArray("[frmTest]\nWindowState=1\nLeft=-70000\nTop=70000\nWidth=40000\n"
                          "Height=30000\n")
            << QStringList{"0", "-70000", "70000", "40000", "30000"} << 0;
        // Grown to its minimum height at the bottom edge of the screen.
        QTest::newRow("weit weg, unter dem Minimum")
            << QByteArray("[frmTest]\nLeft=100000\nTop=100000\nWidth=640\nHeight=480\n")
            << QStringList{"0", "100000", "100000", "640", "480"} << 580;
    }
    // The window is fitted before it is shown, so both its client rectangle and, after show, its
    // frame must lie within the free area.
    void zuGrossOderAusserhalb() {
        QFETCH(QByteArray, ini);
        QFETCH(QStringList, geschrieben);
        QFETCH(int, mindestHoehe);
        Schreiben(ini);
        {
            auto f = Fenster();
            // The minimum is set after construction but before show, and fitting must still
            // respect it.
            if (mindestHoehe > 0) f->MindestGroesseSetzen(QSize(130, mindestHoehe));
            const QRect frei = f->screen()->availableGeometry();
            // Fitting happens before show: the client rectangle already lies in the free area at
            // this point.
            QVERIFY(frei.contains(QRect(f->pos(), f->size())));
            Zeigen(*f);
            if (f->isMaximized()) {
                f->setWindowState(Qt::WindowNoState);
                // The state change can arrive late on some platforms, so the test waits for it to
                // take effect.
                QTRY_VERIFY(!f->isMaximized());
            }
            Warten();
            // The frame includes the window decorations; the failure message prints its geometry.
            QVERIFY2(frei.contains(f->frameGeometry()),
                     qPrintable(QStringLiteral("%1,%2 %3x%4")
                                    .arg(f->frameGeometry().x())
                                    .arg(f->frameGeometry().y())
                                    .arg(f->frameGeometry().width())
                                    .arg(f->frameGeometry().height())));
        }
        // No one moved or resized the window, so the file keeps the remembered values, not the
        // fitted ones.
        QCOMPARE(Werte(), geschrieben);
    }

    // Once the user has moved or resized a fitted window, its own bounds are remembered.
    void eingepasstDannVeraendert() {
        // Far off to the left and oversized. After the user resizes it to 700x500, the fitted
        // position 0,0 is saved with the new size.
        Schreiben("[frmTest]\nLeft=-5000\nWidth=40000\nHeight=30000\n");
        {
            auto f = Fenster();
            Zeigen(*f);
            Warten();
            f->resize(700, 500);
            Warten();
        }
        QCOMPARE(Werte(), (QStringList{"0", "0", "0", "700", "500"}));
        // Second round with only a move: position 10,20 is saved, and the size is whatever fitting
        // gave.
        Schreiben("[frmTest]\nLeft=-5000\nWidth=40000\nHeight=30000\n");
        {
            auto f = Fenster();
            Zeigen(*f);
            Warten();
            f->move(10, 20);
            Warten();
        }
        const QStringList werte = Werte();
        QCOMPARE(werte.mid(0, 3), (QStringList{"0", "10", "20"}));
        // The size it was given on this screen.
        QVERIFY(werte[3].toInt() <= QGuiApplication::primaryScreen()->availableSize().width());
        QVERIFY(werte[4].toInt() <= QGuiApplication::primaryScreen()->availableSize().height());
    }

    // A minimum that fits is taken unchanged. One larger than the free area is reduced to fit it.
    // Once the window is shown, the minimum height plus the decoration height must also fit.
    void mindestGroesseNichtUeberDenBildschirm() {
        auto f = Fenster();
        const QSize frei = f->screen()->availableSize();
        f->MindestGroesseSetzen(QSize(130, 580));
        QCOMPARE(f->minimumSize(), QSize(130, 580));
        f->MindestGroesseSetzen(frei + QSize(100, 100));
        QVERIFY(f->minimumWidth() <= frei.width() && f->minimumHeight() <= frei.height());
        Zeigen(*f);
        // frameGeometry height minus height is the decoration height, which is known only once the
        // window is mapped, hence the retry.
        QTRY_VERIFY(f->minimumHeight() + f->frameGeometry().height() - f->height() <=
                    frei.height());
    }

    void andereSectionBleibt() {
        // A section written with CRLF line ends, a comment and a blank line must come through byte
        // for byte when the window saves its own section.
        Schreiben("[StatusColors]\r\nColor0=255\r\n; Notiz\r\n\r\n[frmTest]\r\nLeft=3\r\n");
        // Builds and destroys the window at once, so it loads and saves without being shown.
        Fenster().reset();
        QFile f(FIni);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QVERIFY(f.readAll().startsWith("[StatusColors]\r\nColor0=255\r\n; Notiz\r\n\r\n"));
        // Left 3 is read and written back; the missing keys get their defaults.
        QCOMPARE(Werte(), (QStringList{"0", "3", "0", "749", "607"}));
    }

    void handlerBeiMaximierenUndWiederherstellen() {
        auto f = Fenster();
        QStringList aufrufe;
        // The maximise handler gets the window and the width and height by reference. The -1 it
        // writes must not reach the later restore, which still reports 749x607.
        f->SetOnMaximize([&](TfrmBase* s, int& w, int& h) {
            QCOMPARE(s, f.get());
            aufrufe << QStringLiteral("max");
            w = h = -1; // discarded
        });
        // The restore handler receives the size the window is restored to.
        f->SetOnRestore([&](TfrmBase*, int& w, int& h) {
            aufrufe << QStringLiteral("restore %1x%2").arg(w).arg(h);
        });
        Zeigen(*f);
        // Calls made while showing do not count.
        aufrufe.clear();
        f->setWindowState(Qt::WindowMaximized);
        Warten();
        QVERIFY(aufrufe.contains("max"));
        QVERIFY(!aufrufe.join(' ').contains("restore"));
        aufrufe.clear();
        f->setWindowState(Qt::WindowNoState);
        Warten();
        QVERIFY(!aufrufe.contains("max"));
        QVERIFY(aufrufe.contains("restore 749x607"));
        // The window returns to the design size after the restore.
        QCOMPARE(f->geometry().size(), Design.size());
    }

    // The folder cannot be made: one message per folder, then the program ends.
    void ordnerNichtAnlegbar() {
        // A plain file where the first folder should go makes both that folder and its subfolder
        // impossible to create.
        QFile sperre(FTemp->filePath(ERWARTETE_FIRMA));
        QVERIFY(sperre.open(QIODevice::WriteOnly));
        sperre.close();
        QStringList meldungen;
        std::unique_ptr<TfrmBase> f;
        {
            // While alive, the helper answers message boxes and collects their texts.
            test::TBoxBeantworter antwort;
            f = Fenster();
            meldungen << antwort.Texte;
        }
        // The trailing slash is part of the expected messages.
        const QString firma = FTemp->path() + "/" ERWARTETE_FIRMA "/";
        QCOMPARE(meldungen,
                 (QStringList{"Verzeichnis " + firma + " konnte nicht angelegt werden",
                              "Verzeichnis " + firma + "Velorin/ konnte nicht angelegt werden"}));
        // The quit request waits in the event queue; the loop ends at once when it runs.
        QTimer::singleShot(2000, [] { QCoreApplication::exit(42); });
        // The result is 0, not the timer's 42, so the loop was ended by a request queued while the
        // window was constructed.
        QCOMPARE(QCoreApplication::exec(), 0);
        // Saving fails as well; the destructor reports it instead of throwing.
        {
            test::TBoxBeantworter antwort;
            // The destructor runs inside the helper's lifetime, so its message is collected.
            f.reset();
            meldungen << antwort.Texte;
        }
        // Two folder messages from construction and one write message from destruction.
        QCOMPARE(meldungen.size(), 3);
        QCOMPARE(meldungen.last(),
                 "In " + firma +
                     "Velorin/velorin-tests-basisfenster.ini kann nicht geschrieben werden");
    }

    // An explicit SaveToIni throws EIniFileException, unlike the save in the destructor, when a
    // folder stands in the file's place.
    void saveToIniWirft() {
        auto f = Fenster();
        QVERIFY(QDir().mkpath(FIni)); // a folder where the file should be
        QVERIFY_THROWS_EXCEPTION(EIniFileException, f->SaveToIni());
        // The folder is removed before f is destroyed at the end, so the destructor's own save
        // does not meet it.
        QVERIFY(QDir().rmdir(FIni));
    }
};

int main(int argc, char* argv[]) {
    QTemporaryDir ordner;
    // The screen setup must succeed before QApplication is created; otherwise the run exits with
    // 1.
    if (!test::BildschirmEinrichten(ordner.path())) return 1;
    QApplication app(argc, argv);
    // Fixes the DPI at 96, so the pixel sizes compared above do not depend on the screen's
    // reported DPI.
    app.setAttribute(Qt::AA_Use96Dpi, true);
    TestBasisFenster test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}
#include "basisfenster_test.moc"
