/*
 * Qt Test suite for the info dialog: it opens the dialog through its static show call and checks
 * the tabs, the status-bar hints, the update button and the version history loaded over HTTP.
 * THttpServer serves pages, error statuses, redirects and oversized markup on loopback. The
 * VersionsHistorieVariable environment variable points the dialog either at that server or at a
 * port where nothing listens. Each dialog test registers a callback with NaechstesModal before
 * opening the dialog, runs its checks on the shown widget inside that callback, and sets a flag
 * that the outer test verifies afterwards. UnbegrenzteSeiten supplies data rows for both the
 * network and the local-document bound tests. A seeded random test compares HtmlPruefen's
 * measurements with the tables Qt's importer builds.
 */
#include "core/Textform.h"
#include "dialogs/info/Infodialog.h"

#include "dialogs/info/SeitenPruefung.h"
#include "settings/SteuerVar.h"
#include "storage/Darstellung.h"
#include "system/ShellDienste.h"
#include "tests/support/Umgebung.h"

#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QEnterEvent>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QMessageBox>
#include <QMimeData>
#include <QNetworkProxy>
#include <QPushButton>
#include <QStatusBar>
#include <QTabWidget>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextEdit>
#include <QTextFrame>
#include <QTextTable>
#include <QToolTip>
#include <QtTest>

#include <sys/stat.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <random>

using namespace velorin;
using test::NaechstesModal;

namespace {

// The text of the replacement page the tests expect when no history could be loaded;
// IstFehlerSeite compares the whole document against it.
const QString KeineVerbindung = QStringLiteral("Es wurde keine Internetverbindung erkannt");

// A minimal HTTP server on 127.0.0.1 that answers every request with one fixed response, or
// with a response of its own for the paths in Antworten.
class THttpServer : public QObject {
public:
    // The status code placed in the default response; any value other than 200 gets the reason
    // phrase " Fehler".
    int Status = 200;
    // The body of the default response; Content-Length is computed from it for each request, so it
    // may be changed between requests.
    QByteArray Inhalt;
    // Complete raw responses keyed by the request path exactly as it appears in the request line,
    // for example "/velorin/weiter.html"; an entry replaces the default response for that path.
    QHash<QByteArray, QByteArray> Antworten;
    // Counts requests whose header block arrived completely, one per request, whichever response
    // was sent.
    int Anfragen = 0;

    // Port 0 lets the system pick a free port. A caller may also pass a port it reserved before,
    // as versionsSeiteOhneUndMitVerbindung does. UniqueConnection keeps a repeated call from
    // attaching Annehmen twice.
    bool Starten(quint16 port = 0) {
        connect(&FServer, &QTcpServer::newConnection, this, &THttpServer::Annehmen,
                Qt::UniqueConnection);
        return FServer.listen(QHostAddress::LocalHost, port);
    }
    quint16 Port() const { return FServer.serverPort(); }
    // The URL the tests put into the environment variable; its path matches the key used in
    // Antworten by linkUndUmleitung.
    QString Adresse() const {
        return QStringLiteral("http://127.0.0.1:%1/velorin/historie.html").arg(Port());
    }

private:
    // Drains every pending connection, since one newConnection signal may stand for several. Each
    // socket gets its own buffer, shared through the lambda so it lives as long as that
    // connection.
    void Annehmen() {
        while (QTcpSocket* s = FServer.nextPendingConnection()) {
            auto puffer = std::make_shared<QByteArray>();
            connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
            connect(s, &QTcpSocket::readyRead, this, [this, s, puffer] {
                puffer->append(s->readAll());
                // Data can arrive in pieces, so the request is handled only once the blank line
                // ending the headers is in the buffer. The body, if any, is ignored.
                if (!puffer->contains("\r\n\r\n")) return;
                ++Anfragen;
                // Element 1 after splitting the request line on spaces is the path, e.g. "GET
                // /velorin/historie.html HTTP/1.1" gives "/velorin/historie.html"; value() yields
                // an empty array if the line is malformed.
                const QByteArray pfad = puffer->split(' ').value(1);
                QByteArray antwort =
                    "HTTP/1.1 " + QByteArray::number(Status) + (Status == 200 ? " OK" : " Fehler") +
                    "\r\nContent-Type: text/html; charset=utf-8"
                    "\r\nContent-Length: " +
                    QByteArray::number(Inhalt.size()) + "\r\nConnection: close\r\n\r\n" + Inhalt;
                s->write(Antworten.value(pfad, antwort));
                // The response promises Connection: close. Closing here lets the client see the
                // end of the body, and the disconnected signal then deletes the socket.
                s->disconnectFromHost();
            });
        }
    }

    // Owned by value, so the listening socket closes when the server object goes out of scope at
    // the end of a test.
    QTcpServer FServer;
};

// A loopback port on which nothing listens.
quint16 FreierPort() {
    // Binding port 0 makes the system pick an unused port. After close() nothing listens there, so
    // connecting to it is refused at once instead of waiting for a timeout. The result is 0 only
    // if binding failed, and callers check for that.
    QTcpServer s;
    if (!s.listen(QHostAddress::LocalHost, 0)) return 0;
    const quint16 port = s.serverPort();
    s.close();
    return port;
}

// Finds a child widget by object name and type. A missing control stops the whole run with qFatal,
// where it would otherwise be a null dereference inside a modal callback.
template <typename T> T* Kind(QWidget* w, const char* name) {
    T* kind = w->findChild<T*>(QString::fromLatin1(name));
    if (kind == nullptr) qFatal("control %s missing", name);
    return kind;
}

// A page as the server sends it with status 200.
QByteArray Antwort(const QByteArray& inhalt) {
    // Builds the same framing as THttpServer's default response, but for a fixed body, so it can
    // be stored in Antworten for one path.
    return "HTTP/1.1 200 OK\r\nContent-Type: text/html; charset=utf-8\r\nContent-Length: " +
           QByteArray::number(inhalt.size()) + "\r\nConnection: close\r\n\r\n" + inhalt;
}

QByteArray Mal(const QByteArray& teil, int anzahl) {
    return teil.repeated(anzahl);
}

// Nests tiefe tables, each holding the next one in its single cell, with "x" in the innermost.
// Tabellen(2) gives "<table><tr><td><table><tr><td>x</td></tr></table></td></tr></table>".
QByteArray Tabellen(int tiefe) {
    return Mal("<table><tr><td>", tiefe) + "x" + Mal("</td></tr></table>", tiefe);
}

// Pages that kept Qt busy for seconds or minutes, or made it crash.
void UnbegrenzteSeiten() {
    // Each row pairs a page with the reason text the dialog is expected to give for rejecting it.
    // Both versionsSeiteUnbegrenzt and dokumentUnbegrenzt use these rows.
    QTest::addColumn<QByteArray>("seite");
    QTest::addColumn<QString>("grund");
    QTest::newRow("20 Tabellen ineinander")
        << Tabellen(20) << "Der Inhalt enthält zu viele oder zu tief verschachtelte Tabellen.";
    // Twenty thousand table openings with no closing tags; the expected reason here is the size,
    // not the nesting.
    QTest::newRow("20000 Tabellen ineinander") << Mal("<table><tr><td>", 20000) + "x"
                                               << "Der Inhalt ist zu groß.";
    QTest::newRow("tief verschachtelt") << Mal("<blockquote>", 8000) + "x"
                                        << "Der Inhalt ist zu tief verschachtelt.";
    // Tables side by side in the page, which Qt's importer puts one into the other.
    QTest::newRow("Tabellen nacheinander")
        << "<table><tr><td>a</td></tr><tbody>" + Mal("<table><tr><td>b</td></tr></table>", 20)
        << "Der Inhalt enthält zu viele oder zu tief verschachtelte Tabellen.";
    // A single cell spanning a huge number of columns, followed by further rows, is expected to
    // count as too many table cells.
    QTest::newRow("Spaltenspanne")
        << "<table><tr><td colspan=20000>x</td></tr>" + Mal("<tr><td>y</td></tr>", 20) + "</table>"
        << "Der Inhalt enthält zu viele oder zu tief verschachtelte "
           "Tabellen.";
    // Large margins and a cell padding written in exponent notation make the laid-out page too
    // tall, even though the markup is small.
    QTest::newRow("Abstaende") << Mal("<p style=\"margin-top:9999px\">x</p>", 1000)
                               << "Der Inhalt wäre für die Anzeige zu lang.";
    QTest::newRow("Zellenabstand")
        << QByteArray("<table cellpadding=3e7><tr><td>x</td></tr></table>")
        << "Der Inhalt wäre für die Anzeige zu lang.";
}

const QString NichtDarstellbar = QStringLiteral("Die Seite kann nicht angezeigt werden");

// True only for a document of exactly one block that is a level-1 heading whose trimmed text is
// KeineVerbindung. A page that merely contains the sentence does not match.
bool IstFehlerSeite(QTextBrowser* browser) {
    const QTextDocument* doc = browser->document();
    return doc->toPlainText().trimmed() == KeineVerbindung && doc->blockCount() == 1 &&
           doc->firstBlock().blockFormat().headingLevel() == 1;
}

} // namespace

// Test cases run in declaration order, with init before each one. FTemp and FOrdner are set up
// once in initTestCase and shared by the tests that use the build's document.
class TestInfo : public QObject {
    Q_OBJECT

private:
    // Exists for the whole run. It holds the default settings file written by Zeigen and the
    // program folder copied in initTestCase.
    QTemporaryDir FTemp;
    QString FOrdner; // program folder with the document

    // Shows the dialog as the main window does, with the given program folder.
    int Zeigen(int seite, const QString& ordner, const TDarstellung& werte = {},
               const std::string& ini = {}) {
        // The URL here is a loopback address, so nothing leaves the machine even if it were used.
        // The tests steer the dialog through the environment variable instead.
        TSteuerVar steuerVar;
        steuerVar.URLVersionHistory = "http://127.0.0.1:9/wird-ersetzt";
        steuerVar.Theme.UIStyle = TUIStyle::WinXP;
        QStringList versionen;
        // Fills the version list handed to the dialog; programmSeite expects the version label
        // built from it.
        LoadVersionInfo(versionen);
        // Without an explicit settings path, the file goes into the shared temporary folder. Tests
        // that inspect the file pass their own path.
        const std::string pfad = ini.empty() ? FTemp.filePath("Velorin.ini").toStdString() : ini;
        // What the main window hands over: its status colours written into its settings file.
        const TNotifyEvent speichern = [werte, pfad](const void*) { StatusSpeichern(pfad, werte); };
        // Returns the dialog's modal result; the tests compare it to mrCancel.
        return TfrmInfo::ShowInfoForm(nullptr, steuerVar, versionen, speichern, seite, ordner);
    }

private slots:
    void initTestCase() {
        QVERIFY(FTemp.isValid());
        // Without this, a system proxy from the environment could take the loopback requests.
        QNetworkProxy::setApplicationProxy(QNetworkProxy::NoProxy);
        // programmSeite and fehlendesDokument expect "Velorin" as the program label and the
        // message-box title, both of which follow this display name.
        QApplication::setApplicationDisplayName(QStringLiteral("Velorin"));
        FOrdner = FTemp.filePath(QStringLiteral("programm"));
        QVERIFY(QDir().mkpath(FOrdner));
        // INFO_QUELLE and PROGRAMM_ORDNER are paths supplied by the build. The copy gives the
        // tests a program folder whose document they control.
        QVERIFY(QFile::copy(QStringLiteral(INFO_QUELLE), FOrdner + QStringLiteral("/Info.html")));
    }

    void init() {
        // Never anything beyond loopback, whatever a test forgets to set.
        qputenv(VersionsHistorieVariable,
                QStringLiteral("http://127.0.0.1:%1/").arg(FreierPort()).toUtf8());
    }

    void hintLangerTeil_data() {
        // LangerHinweis is expected to return everything after the first '|', or the whole text
        // when there is none. "kurz|lang|mit Strich" gives "lang|mit Strich", and "" stays "".
        QTest::addColumn<QString>("hint");
        QTest::addColumn<QString>("lang");
        QTest::newRow("ohne Trenner") << "bringt das Programm"
                                      << "bringt das Programm";
        QTest::newRow("nur lang") << "|schließt das Info-Fenster"
                                  << "schließt das Info-Fenster";
        QTest::newRow("kurz und lang") << "kurz|lang|mit Strich"
                                       << "lang|mit Strich";
        QTest::newRow("leer") << ""
                              << "";
    }
    void hintLangerTeil() {
        QFETCH(QString, hint);
        QFETCH(QString, lang);
        QCOMPARE(QString::fromStdString(std::string(LangerHinweis(hint.toStdString()))), lang);
    }

    // Opened from "Info": the Program tab with name, versions, texts, the document from the
    // build's program folder and the hints in the status bar.
    void programmSeite() {
        // A failed QVERIFY or QCOMPARE inside the lambda returns only from the lambda. If the
        // checks failed or never ran, the flag stays false and the check after the call reports
        // it.
        bool geprueft = false;
        NaechstesModal([&](QWidget* w) {
            auto* dlg = qobject_cast<TfrmInfo*>(w);
            QVERIFY(dlg != nullptr);
            QCOMPARE(dlg->windowTitle(), QStringLiteral("Info"));
            QCOMPARE(dlg->minimumHeight(), 500);
            QCOMPARE(Kind<QTabWidget>(dlg, "pcInfo")->currentWidget()->objectName(),
                     QStringLiteral("tsProgramm"));
            QCOMPARE(Kind<QLabel>(dlg, "lblProgramm")->text(), QStringLiteral("Velorin"));
            // QTRY_COMPARE polls the event loop, so a label filled in after the dialog appeared
            // still passes.
            QTRY_COMPARE(Kind<QLabel>(dlg, "lblProgVers")->text(),
                         QStringLiteral(" Datei-Version: 1.1.8.4, Programm-Version: 1.1.8"));
            QCOMPARE(Kind<QLabel>(dlg, "lblCopyright")->text(), QString::fromUtf8(InfoCopyRight));
            QCOMPARE(Kind<QPushButton>(dlg, "btnZurueck")->text(), QStringLiteral("zurück"));
            QCOMPARE(Kind<QLabel>(dlg, "ErfolgLabel")->text(),
                     QStringLiteral("Viel Erfolg beim Lernen!"));
            QVERIFY(Kind<QTextEdit>(dlg, "RichEdit1")
                        ->toPlainText()
                        .contains(QStringLiteral("Winddreieck")));
            QCOMPARE(dlg->Theme().UIStyle, TUIStyle::WinXP);

            // Sends an enter event to the named control and reads the status bar. The hint shown
            // is the long part of the control's hint, as tested in hintLangerTeil.
            auto zeigen = [&](const char* name) {
                QWidget* control = Kind<QWidget>(dlg, name);
                QEnterEvent enter(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
                QCoreApplication::sendEvent(control, &enter);
                return Kind<QStatusBar>(dlg, "StatusBar1")->currentMessage();
            };
            QCOMPARE(zeigen("btnZurueck"), QStringLiteral("schließt das Info-Fenster"));
            QCOMPARE(zeigen("btnAktualisieren"),
                     QStringLiteral("bringt das Programm bei bestehender Internetverbindung auf "
                                    "den aktuellen Stand"));
            // Leaving the control must clear the status bar again, not keep the last hint.
            QEvent leave(QEvent::Leave);
            QCoreApplication::sendEvent(Kind<QWidget>(dlg, "btnAktualisieren"), &leave);
            QCOMPARE(Kind<QStatusBar>(dlg, "StatusBar1")->currentMessage(), QString());
            geprueft = true;
        });
        QCOMPARE(Zeigen(0, QStringLiteral(PROGRAMM_ORDNER)), mrCancel);
        QVERIFY(geprueft);
    }

    void programmNameAusTitel_data() {
        QTest::addColumn<QString>("titel");
        QTest::addColumn<QString>("name");
        QTest::newRow("mit Version") << "Velorin Version 1.1.8"
                                     << "Velorin";
        QTest::newRow("ohne Version") << "Velorin"
                                      << "Velorin";
        QTest::newRow("Version ohne Blank") << "VelorinVersion 2"
                                            << "VelorinVersion 2";
    }
    void programmNameAusTitel() {
        QFETCH(QString, titel);
        QFETCH(QString, name);
        // The program name is taken from the application display name. " Version" with its leading
        // blank marks where the name ends: "Velorin Version 1.1.8" gives "Velorin", while
        // "VelorinVersion 2" has no such blank and stays whole.
        QApplication::setApplicationDisplayName(titel);
        QString gelesen;
        NaechstesModal([&](QWidget* w) { gelesen = Kind<QLabel>(w, "lblProgramm")->text(); });
        // This overload takes the texts, the update program name and the folder one by one instead
        // of a TSteuerVar.
        TfrmInfo::ShowInfoForm(0, TTheme{}, {}, QStringLiteral("1.1.8"), QString(),
                               QStringLiteral("zurück"), QString(), QString(),
                               QStringLiteral("update.EXE"), QString(), nullptr, FOrdner);
        // Restored before the comparison, so a failing row does not leave a wrong display name for
        // later tests.
        QApplication::setApplicationDisplayName(QStringLiteral("Velorin"));
        QCOMPARE(gelesen, name);
    }

    // The version tab opened at once: a closed port gives the replacement page and disables
    // the update; once a server answers, "Änderungshistorie abrufen" shows its page and enables
    // the update again.
    void versionsSeiteOhneUndMitVerbindung() {
        // The port is reserved first but not listened on, so the first load is refused. The server
        // is later started on the same port, and the same URL then succeeds.
        const quint16 port = FreierPort();
        QVERIFY(port != 0);
        THttpServer server;
        server.Inhalt = "<html><body><h1>Versionshistorie</h1>"
                        "<p>1.1.8: Änderungen der Anzeige</p></body></html>";
        qputenv(VersionsHistorieVariable,
                QStringLiteral("http://127.0.0.1:%1/velorin/historie.html").arg(port).toUtf8());
        bool geprueft = false;
        NaechstesModal([&](QWidget* w) {
            auto* browser = Kind<QTextBrowser>(w, "WebBrowser1");
            auto* aktualisieren = Kind<QPushButton>(w, "btnAktualisieren");
            QCOMPARE(Kind<QTabWidget>(w, "pcInfo")->currentWidget()->objectName(),
                     QStringLiteral("tsAktVers"));
            // Opening on tab 1 starts the load at once; a refused connection must lead to the
            // replacement page and a disabled update button.
            QTRY_VERIFY(IstFehlerSeite(browser));
            QVERIFY(!aktualisieren->isEnabled());

            QVERIFY(server.Starten(port));
            // Clicking the button must load again rather than reuse the earlier failure. The count
            // of exactly one request shows that the failed attempt never reached the server.
            QTest::mouseClick(Kind<QPushButton>(w, "btnVersionshistorie"), Qt::LeftButton);
            QTRY_VERIFY(aktualisieren->isEnabled());
            const QString text = browser->toPlainText();
            QVERIFY2(text.contains(QStringLiteral("Versionshistorie")), qPrintable(text));
            QVERIFY(text.contains(QStringLiteral("Änderungen der Anzeige")));
            QVERIFY(!text.contains(KeineVerbindung));
            QCOMPARE(server.Anfragen, 1);
            geprueft = true;
        });
        QCOMPARE(Zeigen(1, FOrdner), mrCancel);
        QVERIFY(geprueft);
    }

    // A server that answers with an error status is no version history either; switching tabs
    // by hand starts the loading too.
    void httpFehlerIstKeineSeite() {
        THttpServer server;
        server.Status = 404;
        server.Inhalt = "<html><body><h1>Nicht gefunden</h1></body></html>";
        QVERIFY(server.Starten());
        qputenv(VersionsHistorieVariable, server.Adresse().toUtf8());
        bool geprueft = false;
        NaechstesModal([&](QWidget* w) {
            auto* browser = Kind<QTextBrowser>(w, "WebBrowser1");
            // Opened on the program tab, nothing has been fetched yet: the view is empty and the
            // server has had no request.
            QVERIFY(browser->toPlainText().isEmpty());
            QCOMPARE(server.Anfragen, 0);
            // Switching to the version tab in code must start the load just as opening on it does.
            // A 404 with a body counts as a failure, not as a page to show.
            Kind<QTabWidget>(w, "pcInfo")->setCurrentIndex(1);
            QTRY_VERIFY(IstFehlerSeite(browser));
            QCOMPARE(server.Anfragen, 1);
            QVERIFY(!Kind<QPushButton>(w, "btnAktualisieren")->isEnabled());
            geprueft = true;
        });
        Zeigen(0, FOrdner);
        QVERIFY(geprueft);
    }

    // "Programm aktualisieren" writes the status colours first; the update program found in
    // the program folder sees them already written. A missing update program says nothing.
    void aktualisierenSchreibtVorDemStart_data() {
        QTest::addColumn<bool>("mitProgramm");
        QTest::newRow("update.EXE vorhanden") << true;
        QTest::newRow("update.EXE fehlt") << false;
    }
    void aktualisierenSchreibtVorDemStart() {
        QFETCH(bool, mitProgramm);
        QTemporaryDir ordner;
        QVERIFY(QFile::copy(QStringLiteral(INFO_QUELLE), ordner.filePath("Info.html")));
        // The settings file lies in its own subfolder, which is created, so the only obstacle to
        // writing it is the dialog not writing it.
        const QString ini = ordner.filePath(QStringLiteral("daten/Velorin.ini"));
        QVERIFY(QDir().mkpath(ordner.filePath("daten")));
        const QString spur = ordner.filePath(QStringLiteral("gestartet.txt"));
        if (mitProgramm) {
            QFile skript(ordner.filePath(QStringLiteral("update.EXE")));
            QVERIFY(skript.open(QIODevice::WriteOnly));
            skript.write(QStringLiteral("#!/bin/sh\ncat '%1' > '%2.neu' 2>&1\nmv '%2.neu' '%2'\n")
                             .arg(ini, spur)
                             .toUtf8());
            skript.close();
            // Without the owner's execute bit the program could not be started, and the row with
            // the program would look like the row without it.
            QVERIFY(skript.setPermissions(skript.permissions() | QFile::ExeOwner));
        }
        TDarstellung werte;
        werte.StatusColors[CI_Ergebnis] = 0x123456;
        werte.LinienBreiteVektoren = 25;

        bool geprueft = false;
        NaechstesModal([&](QWidget* w) {
            // The settings must not exist before the click, so finding them afterwards shows the
            // click wrote them.
            QVERIFY(!QFile::exists(ini));
            Kind<QPushButton>(w, "btnAktualisieren")->click();
            // Written by the time the click returns, before anything was started.
            const TDarstellung gelesen = StatusLesen(ini.toStdString());
            // Read right after the synchronous click() returns, so the values must already be on
            // disk at that point, not written later from the event loop.
            QVERIFY(gelesen == werte);
            if (mitProgramm) {
                QTRY_VERIFY(QFile::exists(spur));
                QFile f(spur);
                QVERIFY(f.open(QIODevice::ReadOnly));
                const QByteArray inhalt = f.readAll();
                QVERIFY2(inhalt.contains("[StatusColors]"), inhalt.constData());
                // The colour is expected in decimal, as QByteArray::number gives it: 0x123456 is
                // written as 1193046.
                QVERIFY(inhalt.contains("CI_Ergebnis=" + QByteArray::number(0x123456)));
                QVERIFY(inhalt.contains("LinienbreiteVektoren=25"));
            } else {
                // A fixed wait gives a wrongly started program time to leave its trace file before
                // its absence is checked.
                QTest::qWait(200);
                QVERIFY(!QFile::exists(spur));
            }
            // The dialog stays open and no message came up.
            QCOMPARE(QApplication::activeModalWidget(), w);
            geprueft = true;
        });
        Zeigen(0, ordner.path(), werte, ini.toStdString());
        QVERIFY(geprueft);
    }

    // The notification runs to its end before the update program starts, with the button as
    // sender: a slow one still finishes first.
    void aktualisierenWartetAufBenachrichtigung() {
        QTemporaryDir ordner;
        QVERIFY(QFile::copy(QStringLiteral(INFO_QUELLE), ordner.filePath("Info.html")));
        const QString fertig = ordner.filePath(QStringLiteral("benachrichtigt"));
        const QString spur = ordner.filePath(QStringLiteral("gestartet.txt"));
        QFile skript(ordner.filePath(QStringLiteral("update.EXE")));
        QVERIFY(skript.open(QIODevice::WriteOnly));
        // Appends, so that any start before the notification has finished shows up as well.
        skript.write(QStringLiteral("#!/bin/sh\nif [ -e '%1' ]; then echo danach; else echo "
                                    "vorher; fi >> '%2'\n")
                         .arg(fertig, spur)
                         .toUtf8());
        skript.close();
        QVERIFY(skript.setPermissions(skript.permissions() | QFile::ExeOwner));

        const void* sender = nullptr;
        // Records the sender, sleeps, and only then creates the marker file. An update program
        // started before the callback finished would find no marker and write "vorher".
        const TNotifyEvent benachrichtigen = [&](const void* s) {
            sender = s;
            QThread::msleep(300);
            QFile f(fertig);
            QVERIFY(f.open(QIODevice::WriteOnly));
        };
        const void* knopf = nullptr;
        NaechstesModal([&](QWidget* w) {
            auto* btn = Kind<QPushButton>(w, "btnAktualisieren");
            knopf = btn;
            btn->click();
            QTRY_VERIFY(QFile::exists(spur));
        });
        TfrmInfo::ShowInfoForm(0, TTheme{}, benachrichtigen, QStringLiteral("1.1.8"), QString(),
                               QStringLiteral("zurück"), QString(), QString(),
                               QStringLiteral("update.EXE"), QStringLiteral("Velorin"), nullptr,
                               ordner.path());
        QVERIFY(knopf != nullptr);
        QCOMPARE(sender, knopf);
        QFile f(spur);
        QVERIFY(f.open(QIODevice::ReadOnly));
        // Exactly one line, "danach", means the program ran once and only after the notification
        // had finished.
        QCOMPARE(f.readAll().trimmed(), QByteArray("danach"));
    }

    // Settings that cannot be written are reported, and the update program is then not started.
    void aktualisierenOhneGespeicherteEinstellungen() {
        QTemporaryDir ordner;
        QVERIFY(QFile::copy(QStringLiteral(INFO_QUELLE), ordner.filePath("Info.html")));
        const QString spur = ordner.filePath(QStringLiteral("gestartet.txt"));
        QFile skript(ordner.filePath(QStringLiteral("update.EXE")));
        QVERIFY(skript.open(QIODevice::WriteOnly));
        skript.write(QStringLiteral("#!/bin/sh\ntouch '%1'\n").arg(spur).toUtf8());
        skript.close();
        QVERIFY(skript.setPermissions(skript.permissions() | QFile::ExeOwner));
        // The settings folder is a file, so nothing can be written below it.
        QFile sperre(ordner.filePath(QStringLiteral("daten")));
        QVERIFY(sperre.open(QIODevice::WriteOnly));
        sperre.close();
        const QString ini = ordner.filePath(QStringLiteral("daten/Velorin.ini"));

        QString meldung;
        NaechstesModal([&](QWidget* w) {
            // Registered before the click, because the message box opens modally inside click()
            // and would block the test if no handler were waiting for it.
            NaechstesModal([&](QWidget* box) {
                auto* mb = qobject_cast<QMessageBox*>(box);
                QVERIFY(mb != nullptr);
                meldung = mb->text();
            });
            Kind<QPushButton>(w, "btnAktualisieren")->click();
        });
        // The settings path points below the blocking file, so the dialog's save fails when the
        // button is clicked.
        Zeigen(0, ordner.path(), TDarstellung{}, ini.toStdString());
        QVERIFY2(meldung.contains(QStringLiteral("kann nicht geschrieben werden")),
                 qPrintable(meldung));
        // After the failed save the update program must not start; the wait gives a wrongly
        // started program time to leave its trace.
        QTest::qWait(200);
        QVERIFY(!QFile::exists(spur));
    }

    // Without its document the dialog is not shown: the message names the file, and the call
    // ends with "cancel".
    void fehlendesDokument() {
        QTemporaryDir leer;
        QString meldung;
        QString titel;
        bool dialogGezeigt = false;
        // One handler covers both outcomes: it records whether the info dialog itself was shown,
        // or reads the message box that came instead.
        NaechstesModal([&](QWidget* w) {
            dialogGezeigt = qobject_cast<TfrmInfo*>(w) != nullptr;
            if (auto* mb = qobject_cast<QMessageBox*>(w)) {
                meldung = mb->text();
                titel = mb->windowTitle();
            }
        });
        QCOMPARE(Zeigen(0, leer.path()), mrCancel);
        QVERIFY(!dialogGezeigt);
        QCOMPARE(titel, QStringLiteral("Velorin"));
        // The expected message contains the full path of the missing file, built from the empty
        // folder.
        QCOMPARE(meldung, QStringLiteral("Datei %1/Info.html kann nicht geöffnet werden. Das "
                                         "System kann die angegebene Datei nicht finden.")
                              .arg(leer.path()));
        // No info dialog may be left behind as a hidden top-level window after the failed call.
        const QWidgetList fenster = QApplication::topLevelWidgets();
        QVERIFY(std::none_of(fenster.cbegin(), fenster.cend(),
                             [](QWidget* t) { return qobject_cast<TfrmInfo*>(t) != nullptr; }));
    }

    // Opened on the version tab without a document, the dialog works; returning to the Program
    // tab then reports the missing file and the dialog stays open.
    void fehlendesDokumentBeimTabwechsel() {
        QTemporaryDir leer;
        QString meldung;
        bool offen = false;
        NaechstesModal([&](QWidget* w) {
            NaechstesModal([&](QWidget* box) {
                if (auto* mb = qobject_cast<QMessageBox*>(box)) meldung = mb->text();
            });
            // Switching to the program tab is what needs the document. The nested handler catches
            // the message this switch raises.
            Kind<QTabWidget>(w, "pcInfo")->setCurrentIndex(0);
            // Read after the message box was dealt with; the dialog must still be visible rather
            // than closed by the missing file.
            offen = w->isVisible();
        });
        Zeigen(1, leer.path());
        QVERIFY2(meldung.startsWith(QStringLiteral("Datei ")), qPrintable(meldung));
        QVERIFY(meldung.contains(QStringLiteral("kann nicht geöffnet werden.")));
        QVERIFY(offen);
    }

    // A history page beyond the bounds is not given to Qt: the tab says the page cannot be shown,
    // and the update stays possible, since the page did arrive.
    void versionsSeiteUnbegrenzt_data() { UnbegrenzteSeiten(); }
    void versionsSeiteUnbegrenzt() {
        QFETCH(QByteArray, seite);
        QFETCH(QString, grund);
        THttpServer server;
        server.Inhalt = seite;
        QVERIFY(server.Starten());
        qputenv(VersionsHistorieVariable, server.Adresse().toUtf8());
        bool geprueft = false;
        NaechstesModal([&](QWidget* w) {
            auto* browser = Kind<QTextBrowser>(w, "WebBrowser1");
            QElapsedTimer uhr;
            uhr.start();
            // The poll is allowed 10 seconds, while the check below requires under 5. A slow but
            // finished check is then reported with its measured time instead of as a plain
            // timeout.
            QTRY_VERIFY_WITH_TIMEOUT(browser->toPlainText().startsWith(NichtDarstellbar), 10000);
            // Only a bound against hanging; the real figures are in bench/info_bench.cpp.
            QVERIFY2(uhr.elapsed() < 5000, qPrintable(QString::number(uhr.elapsed())));
            QVERIFY2(browser->toPlainText().contains(grund), qPrintable(browser->toPlainText()));
            // The page arrived, so the update stays enabled even though the page is not shown.
            QVERIFY(Kind<QPushButton>(w, "btnAktualisieren")->isEnabled());
            geprueft = true;
        });
        QCOMPARE(Zeigen(1, FOrdner), mrCancel);
        QVERIFY(geprueft);
    }

    // The same pages as the document: the file cannot be opened, and the message says why.
    void dokumentUnbegrenzt_data() { UnbegrenzteSeiten(); }
    void dokumentUnbegrenzt() {
        QFETCH(QByteArray, seite);
        QFETCH(QString, grund);
        QTemporaryDir ordner;
        // Each bound-breaking page from UnbegrenzteSeiten becomes the program's own document here
        // instead of a page from the server.
        QFile datei(ordner.filePath(QStringLiteral("Info.html")));
        QVERIFY(datei.open(QIODevice::WriteOnly));
        datei.write(seite);
        datei.close();
        QString meldung;
        bool dialogGezeigt = false;
        NaechstesModal([&](QWidget* w) {
            dialogGezeigt = qobject_cast<TfrmInfo*>(w) != nullptr;
            if (auto* mb = qobject_cast<QMessageBox*>(w)) meldung = mb->text();
        });
        QElapsedTimer uhr;
        uhr.start();
        QCOMPARE(Zeigen(0, ordner.path()), mrCancel);
        // The time covers checking the document and showing the message, so a hang in either fails
        // the row.
        QVERIFY2(uhr.elapsed() < 5000, qPrintable(QString::number(uhr.elapsed())));
        QVERIFY(!dialogGezeigt);
        // The message joins the fixed "cannot be opened" text with the same reason the version tab
        // shows, after a single space.
        QCOMPARE(meldung, QStringLiteral("Datei %1/Info.html kann nicht geöffnet werden. %2")
                              .arg(ordner.path(), grund));
    }

    // Links are followed inside the view and redirects with them; what they lead to is held to
    // the same bounds.
    void linkUndUmleitung() {
        THttpServer server;
        // Three paths make a chain: the history page links to weiter.html, which redirects with
        // 302 to tief.html, whose 30 nested tables exceed the bounds.
        server.Antworten.insert("/velorin/historie.html",
                                Antwort("<p><a href=\"weiter.html\">weiter</a></p>"));
        server.Antworten.insert("/velorin/weiter.html",
                                "HTTP/1.1 302 Found\r\nLocation: /velorin/tief.html\r\n"
                                "Content-Length: 0\r\nConnection: close\r\n\r\n");
        server.Antworten.insert("/velorin/tief.html", Antwort(Tabellen(30)));
        QVERIFY(server.Starten());
        qputenv(VersionsHistorieVariable, server.Adresse().toUtf8());
        bool geprueft = false;
        NaechstesModal([&](QWidget* w) {
            auto* browser = Kind<QTextBrowser>(w, "WebBrowser1");
            QTRY_COMPARE(browser->toPlainText().trimmed(), QStringLiteral("weiter"));
            // Emitting the signal as the view would on a click. The relative link must be resolved
            // against the history page's URL to reach /velorin/weiter.html.
            emit browser->anchorClicked(QUrl(QStringLiteral("weiter.html")));
            QTRY_VERIFY_WITH_TIMEOUT(browser->toPlainText().startsWith(NichtDarstellbar), 10000);
            // Three requests: the history page, the redirecting link and its target. This shows
            // the redirect was followed and the final page was fetched and then rejected.
            QCOMPARE(server.Anfragen, 3);
            geprueft = true;
        });
        Zeigen(1, FOrdner);
        QVERIFY(geprueft);
    }

    // A page from the net cannot make the program read local files: not as pictures, style
    // sheets or backgrounds. A pipe that nobody writes to would block the reading for ever.
    void keineLokalenDateien() {
        QTemporaryDir ordner;
        const QString rohr = ordner.filePath(QStringLiteral("rohr"));
        // Opening a FIFO for reading blocks until a writer opens it. Any attempt to read this path
        // would hang the test instead of failing quietly.
        QVERIFY(mkfifo(QFile::encodeName(rohr).constData(), 0600) == 0);
        const QByteArray url = QUrl::fromLocalFile(rohr).toEncoded();
        THttpServer server;
        // The same local file URL appears as a linked style sheet, an @import, a body background
        // and an image, covering each way a page can name a resource.
        server.Inhalt = "<html><head><link rel=\"stylesheet\" type=\"text/css\" href=\"" + url +
                        "\"><style>@import url(" + url + ");</style></head><body background=\"" +
                        url + "\"><img src=\"" + url + "\"><p>Inhalt</p></body></html>";
        QVERIFY(server.Starten());
        qputenv(VersionsHistorieVariable, server.Adresse().toUtf8());
        bool geprueft = false;
        NaechstesModal([&](QWidget* w) {
            auto* browser = Kind<QTextBrowser>(w, "WebBrowser1");
            QTRY_VERIFY(browser->toPlainText().contains(QStringLiteral("Inhalt")));
            // grab() paints the view, so resources the layout or painting would ask for are
            // requested before the check.
            browser->grab();
            const QVariant bild = browser->document()->resource(QTextDocument::ImageResource,
                                                                QUrl::fromLocalFile(rohr));
            // A lookup of the FIFO's URL must give neither a QImage nor a QPixmap.
            QVERIFY(bild.value<QImage>().isNull() && bild.value<QPixmap>().isNull());
            geprueft = true;
        });
        Zeigen(1, FOrdner);
        QVERIFY(geprueft);
    }

    // Titles in a page are not shown as tooltips: Qt would read them as rich text of their own,
    // beyond every bound.
    void keineTooltips() {
        THttpServer server;
        // The title holds 25 nested tables as markup. Quotes are replaced by &quot; so the whole
        // markup stays inside the attribute value.
        server.Inhalt =
            "<p title=\"" + Tabellen(25).replace('"', "&quot;") + "\">Inhalt mit Titel</p>";
        QVERIFY(server.Starten());
        qputenv(VersionsHistorieVariable, server.Adresse().toUtf8());
        bool geprueft = false;
        NaechstesModal([&](QWidget* w) {
            auto* browser = Kind<QTextBrowser>(w, "WebBrowser1");
            QTRY_VERIFY(browser->toPlainText().contains(QStringLiteral("Inhalt mit Titel")));
            // The text cursor sits at the start of the page, so the centre of its rectangle lies
            // on the titled paragraph's first character.
            const QPoint stelle = browser->cursorRect(browser->textCursor()).center();
            // The title must reach the character format as a tooltip; otherwise the check below
            // would pass for the wrong reason.
            QVERIFY(!browser->cursorForPosition(stelle).charFormat().toolTip().isEmpty());
            QHelpEvent hilfe(QEvent::ToolTip, stelle, browser->viewport()->mapToGlobal(stelle));
            // A tooltip help event at that point is what makes a widget show a tooltip; none may
            // become visible.
            QApplication::sendEvent(browser->viewport(), &hilfe);
            QVERIFY(!QToolTip::isVisible());
            geprueft = true;
        });
        Zeigen(1, FOrdner);
        QVERIFY(geprueft);
    }

    // The document shows its own pictures, and nothing from elsewhere.
    void dokumentNurEigeneBilder() {
        QTemporaryDir wurzel;
        const QString ordner = wurzel.filePath(QStringLiteral("programm"));
        QVERIFY(QDir().mkpath(ordner + QStringLiteral("/bilder")));
        QImage bild(8, 8, QImage::Format_RGB32);
        bild.fill(Qt::red);
        QVERIFY(bild.save(ordner + QStringLiteral("/bilder/eigen.png")));
        QVERIFY(bild.save(wurzel.filePath(QStringLiteral("fremd.png"))));
        // A symbolic link inside the program folder pointing to a picture outside it. Its name is
        // local, but the picture is foreign.
        QVERIFY(QFile::link(wurzel.filePath(QStringLiteral("fremd.png")),
                            ordner + QStringLiteral("/verweis.png")));
        const QString rohr = ordner + QStringLiteral("/rohr.png");
        // A FIFO with a picture name inside the folder: reading it would block, so it must not be
        // loaded either.
        QVERIFY(mkfifo(QFile::encodeName(rohr).constData(), 0600) == 0);
        QFile dokument(ordner + QStringLiteral("/Info.html"));
        QVERIFY(dokument.open(QIODevice::WriteOnly));
        dokument.write("<p>Bilder</p><img src=\"bilder/eigen.png\"><img src=\"../fremd.png\">"
                       "<img src=\"verweis.png\"><img src=\"rohr.png\">");
        dokument.close();

        QHash<QString, bool> geladen;
        NaechstesModal([&](QWidget* w) {
            auto* edit = Kind<QTextEdit>(w, "RichEdit1");
            edit->grab();
            // The trailing slash makes relative names resolve inside the folder: with basis
            // ".../programm/", "../fremd.png" resolves to ".../fremd.png" in the parent, and
            // "bilder/eigen.png" to ".../programm/bilder/eigen.png".
            const QUrl basis = QUrl::fromLocalFile(ordner + QLatin1Char('/'));
            for (const char* name :
                 {"bilder/eigen.png", "../fremd.png", "verweis.png", "rohr.png"}) {
                const QVariant v = edit->document()->resource(
                    QTextDocument::ImageResource, basis.resolved(QUrl(QString::fromLatin1(name))));
                // Counted as loaded when the document's resource lookup yields a non-null QImage
                // for the resolved URL.
                geladen.insert(QString::fromLatin1(name), !v.value<QImage>().isNull());
            }
        });
        QCOMPARE(Zeigen(0, ordner), mrCancel);
        QCOMPARE(geladen.value(QStringLiteral("bilder/eigen.png")), true);
        QCOMPARE(geladen.value(QStringLiteral("../fremd.png")), false);
        QCOMPARE(geladen.value(QStringLiteral("verweis.png")), false);
        QCOMPARE(geladen.value(QStringLiteral("rohr.png")), false);
    }

    // Rich text pasted into the document beyond the bounds is taken as plain text.
    void einfuegenBegrenzt() {
        bool geprueft = false;
        NaechstesModal([&](QWidget* w) {
            auto* edit = Kind<QTextEdit>(w, "RichEdit1");
            // QClipboard::setMimeData takes ownership of the data, so it is not deleted here.
            auto* daten = new QMimeData;
            // The HTML holds 30 nested tables, beyond the bounds, while the plain-text form is a
            // short word. The result shows which form was pasted.
            daten->setHtml(QString::fromLatin1(Tabellen(30)));
            daten->setText(QStringLiteral("Eingefügt"));
            QApplication::clipboard()->setMimeData(daten);
            edit->moveCursor(QTextCursor::End);
            edit->paste();
            QVERIFY(edit->toPlainText().endsWith(QStringLiteral("Eingefügt")));
            // Tables become child frames of the root frame, so no child frames means no table
            // markup was imported.
            QVERIFY(edit->document()->rootFrame()->childFrames().isEmpty());
            geprueft = true;
        });
        Zeigen(0, FOrdner);
        QVERIFY(geprueft);
    }

    // The measuring follows the tree Qt's parser builds: on pages of table, list and paragraph
    // tags in any order, opened and closed at random, it never counts fewer table cells than Qt
    // makes, nor fewer nested tables than Qt's parser sees (its importer may nest them deeper,
    // which the view checks on the document).
    void pruefungFolgtQt() {
        const char* const teile[] = {"<table>",
                                     "</table>",
                                     "<tr>",
                                     "</tr>",
                                     "<td>",
                                     "</td>",
                                     "<th>",
                                     "</th>",
                                     "<thead>",
                                     "<tbody>",
                                     "</tbody>",
                                     "<caption>",
                                     "<p>",
                                     "</p>",
                                     "<b>",
                                     "</b>",
                                     "<ul>",
                                     "<li>",
                                     "</ul>",
                                     "<div>",
                                     "</div>",
                                     "<td colspan=3>",
                                     "<td rowspan=2>",
                                     "<head>",
                                     "</head>",
                                     "<body>",
                                     "<dl>",
                                     "<dd>",
                                     "<br>",
                                     "<td/>",
                                     "<x>",
                                     "</x>",
                                     "x",
                                     " "};
        // A fixed seed makes the 400 pages the same on every run, so a failing page can be
        // reproduced from the message, which prints it.
        std::mt19937 zufall(4711);
        TSeitenGrenzen weit;
        // The bounds are set wide, Zellen and Aufwand to 2^30 = 1073741824, so every generated
        // page passes and only the measurements in m are compared.
        weit.Tabellentiefe = 60;
        weit.Zellen = weit.Aufwand = 1u << 30;
        for (int i = 0; i < 400; ++i) {
            QString seite;
            // Each page has between 1 and 60 fragments picked from teile, which include unclosed,
            // stray, self-closing and unknown tags.
            const int laenge = 1 + static_cast<int>(zufall() % 60);
            for (int j = 0; j < laenge; ++j)
                seite += QLatin1String(teile[zufall() % std::size(teile)]);
            TSeitenMasse m;
            // A view onto the QString's UTF-16 data without copying; it stays valid while seite is
            // unchanged in this iteration.
            const std::u16string_view roh(reinterpret_cast<const char16_t*>(seite.utf16()),
                                          static_cast<std::size_t>(seite.size()));
            QCOMPARE(HtmlPruefen(roh, weit, &m), TSeitenBefund::Ok);
            QTextDocument doc;
            doc.setHtml(seite);
            std::uint64_t zellen = 0;
            // Walks every frame recursively and adds rows times columns of each table, counting
            // cells at every nesting level.
            std::function<void(QTextFrame*)> besuchen = [&](QTextFrame* f) {
                if (auto* tabelle = qobject_cast<QTextTable*>(f))
                    zellen += std::uint64_t(tabelle->rows()) * tabelle->columns();
                for (QTextFrame* kind : f->childFrames())
                    besuchen(kind);
            };
            besuchen(doc.rootFrame());
            // The measurement may overcount but never undercount. The page text is printed so a
            // failure can be read back.
            QVERIFY2(m.Zellen >= zellen, qPrintable(seite));
            // A measured depth of zero must mean Qt built no table at all.
            if (m.Tabellentiefe == 0) QVERIFY2(zellen == 0, qPrintable(seite));
        }
    }
};

QTEST_MAIN(TestInfo)
#include "info_test.moc"
