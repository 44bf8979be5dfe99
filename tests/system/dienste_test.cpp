/*
 * Tests the folder lookup, version list and open helpers under Qt Test. All test functions share
 * one temporary directory. init runs before each of them and points XDG_DATA_HOME and the
 * all-users variable at paths inside that directory, so each test starts from the same environment
 * even after another one changed or unset variables. The ShellOpen cases either run a real script
 * and wait for its marker file, or route file and https URLs to TUrlFaenger through
 * QDesktopServices handlers.
 */
#include "system/ShellDienste.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using namespace velorin;

// Receives what the desktop would have been asked to open.
class TUrlFaenger : public QObject {
    Q_OBJECT
public:
    QList<QUrl> Urls;
public slots:
    // This must stay a slot, because setUrlHandler calls it by the name "oeffnen".
    void oeffnen(const QUrl& url) { Urls.append(url); }
};

class TestShellDienste : public QObject {
    Q_OBJECT

private:
    QTemporaryDir FTemp;
    QString Pfad(const QString& name) const { return FTemp.filePath(name); }

private slots:
    void init() {
        // The trailing and doubled slashes check that the lookup strips separators.
        qputenv("XDG_DATA_HOME", QFile::encodeName(Pfad("daten/")));
        qputenv(CommonAppDataVariable, QFile::encodeName(Pfad("alle//")));
    }

    void benutzerOrdnerOhneTrenner() {
        QCOMPARE(GetSpecialFolderPath(CSIDL_APPDATA), Pfad("daten"));
        QCOMPARE(GetSpecialFolderPath(CSIDL_COMMON_APPDATA), Pfad("alle"));
        // Any other id, such as 0 or 0x1C, yields an empty string.
        QCOMPARE(GetSpecialFolderPath(0), QString());
        QCOMPARE(GetSpecialFolderPath(0x1C), QString());
    }

    // A relative XDG_DATA_HOME is ignored; without HOME the account's home folder counts.
    void benutzerOrdnerAusUmgebung() {
        // HOME is restored before the checks, because a failing QVERIFY returns at once and would
        // leave HOME unset for later tests.
        const QByteArray home = qgetenv("HOME");
        const QString standard = QDir::homePath() + QStringLiteral("/.local/share");
        qputenv("XDG_DATA_HOME", "relativ/daten");
        QCOMPARE(GetSpecialFolderPath(CSIDL_APPDATA), QDir::cleanPath(standard));
        qunsetenv("XDG_DATA_HOME");
        QCOMPARE(GetSpecialFolderPath(CSIDL_APPDATA), QDir::cleanPath(standard));
        qunsetenv("HOME");
        const QString konto = GetSpecialFolderPath(CSIDL_APPDATA);
        qputenv("HOME", home);
        QVERIFY(QDir::isAbsolutePath(konto));
        QVERIFY(konto.endsWith(QStringLiteral("/.local/share")));
        // This rules out an empty HOME having just been put in front of the suffix.
        QVERIFY(!konto.startsWith(QStringLiteral("/.local")));
    }

    // Without a usable machine folder the all-users folder falls back to one the user can make.
    void gemeinsamerOrdnerOhneVorgabe_data() {
        QTest::addColumn<QString>("maschine");
        QTest::addColumn<QString>("erwartet");
        QTest::newRow("beschreibbar") << Pfad("maschine") << Pfad("maschine");
        QTest::newRow("fehlt") << Pfad("gibt-es-nicht") << Pfad("daten/all-users");
        QTest::newRow("Datei statt Firmenordner") << Pfad("blockiert") << Pfad("daten/all-users");
        QTest::newRow("leer") << QString() << Pfad("daten/all-users");
    }
    void gemeinsamerOrdnerOhneVorgabe() {
        QFETCH(QString, maschine);
        QFETCH(QString, erwartet);
        // Both folders are made on every row, so the rows differ only in the path passed as
        // maschine.
        QVERIFY(QDir().mkpath(Pfad("maschine")));
        QVERIFY(QDir().mkpath(Pfad("blockiert")));
        // A plain file where the company folder belongs makes blockiert unusable, even though
        // blockiert itself is writable.
        QFile datei(Pfad("blockiert/" ERWARTETE_FIRMA));
        QVERIFY(datei.open(QIODevice::WriteOnly));
        datei.close();
        // An empty value and a relative value must both count as not set.
        for (const char* vorgabe : {"", "relativ/pfad"}) {
            qputenv(CommonAppDataVariable, vorgabe);
            QCOMPARE(GemeinsamerOrdner(maschine), erwartet);
        }
        QVERIFY(!QFileInfo::exists(Pfad("daten/all-users"))); // finding it creates nothing
    }

    void versionsListeAlsQStringList() {
        QStringList liste{"alt=1"};
        // The old entry must be replaced, not kept, since the size has to match the freshly filled
        // std::vector.
        QVERIFY(LoadVersionInfo(liste));
        std::vector<std::string> std;
        QVERIFY(LoadVersionInfo(std));
        QCOMPARE(liste.size(), qsizetype(std.size()));
        QCOMPARE(liste.value(0), QStringLiteral("Company Name=" ERWARTETE_FIRMA));
        // Key lookup ignores case.
        QCOMPARE(ValueOf(liste, "PRODUCT name"), QStringLiteral("Velorin"));
        // Lines without '=' are skipped, and only the first '=' splits, so the value keeps any
        // later ones.
        QCOMPARE(ValueOf(QStringList{"Kein Gleich", "Ä=ä=1"}, "ä"), QStringLiteral("ä=1"));
        // A key that is only a prefix of a longer key does not match.
        QCOMPARE(ValueOf(liste, "Product"), QString());
    }

    void shellOpenStartetProgramme() {
        const QString skript = Pfad("start.sh");
        QFile f(skript);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // $0 is the script's path, so the marker file is start.sh.lief next to it.
        f.write("#!/bin/sh\ntouch \"$0.lief\"\n");
        f.close();
        QVERIFY(f.setPermissions(f.permissions() | QFileDevice::ExeOwner));
        ShellOpen(nullptr, skript);
        // The script runs on its own, so the check polls until the marker appears.
        QTRY_VERIFY(QFileInfo::exists(skript + ".lief"));
    }

    void shellOpenGibtAllesAndereDemDesktop() {
        TUrlFaenger faenger;
        QDesktopServices::setUrlHandler("file", &faenger, "oeffnen");
        QDesktopServices::setUrlHandler("https", &faenger, "oeffnen");
        QFile text(Pfad("notiz.txt"));
        QVERIFY(text.open(QIODevice::WriteOnly));
        text.close();

        ShellOpen(nullptr, Pfad("notiz.txt"));
        // A missing .exe is handed to the desktop as a file URL, not started.
        ShellOpen(nullptr, Pfad("fehlt.exe"));
        ShellOpen(nullptr, "https://example.invalid/update");
        // An empty path makes no request, so only three URLs are expected.
        ShellOpen(nullptr, QString());
        // The handlers are removed before comparing, so a failing QCOMPARE leaves none pointing at
        // the destroyed faenger.
        QDesktopServices::unsetUrlHandler("file");
        QDesktopServices::unsetUrlHandler("https");

        const QList<QUrl> erwartet{QUrl::fromLocalFile(Pfad("notiz.txt")),
                                   QUrl::fromLocalFile(Pfad("fehlt.exe")),
                                   QUrl("https://example.invalid/update")};
        QCOMPARE(faenger.Urls, erwartet);
    }
};

QTEST_MAIN(TestShellDienste)
#include "dienste_test.moc"
