// One instance per installed program: real processes of velorin under a temporary runtime folder,
// and the activation of the running window in-process.
#include "system/CheckPrevious.h"
#include "system/LokalerKanal.h"

#include "storage/IniDatei.h"
#include "tests/support/Umgebung.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <pwd.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

using namespace velorin;

namespace {

// A client that speaks to the running instance as any other program of the user could.
class TFremderClient {
public:
    explicit TFremderClient(const QString& pfad) {
        sockaddr_un adresse{};
        adresse.sun_family = AF_UNIX;
        QByteArray name = QFile::encodeName(pfad);
        // A path too long for the address goes through its folder.
        const int ordner = ::open(QFile::encodeName(QFileInfo(pfad).path()).constData(),
                                  O_PATH | O_DIRECTORY | O_CLOEXEC);
        if (ordner >= 0 && static_cast<std::size_t>(name.size()) >= sizeof adresse.sun_path)
            name = "/proc/self/fd/" + QByteArray::number(ordner) + '/' +
                   QFile::encodeName(QFileInfo(pfad).fileName());
        if (static_cast<std::size_t>(name.size()) < sizeof adresse.sun_path) {
            std::memcpy(adresse.sun_path, name.constData(), static_cast<std::size_t>(name.size()));
            Fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        }
        if (Fd >= 0 &&
            ::connect(Fd, reinterpret_cast<const sockaddr*>(&adresse), sizeof adresse) != 0) {
            ::close(Fd);
            Fd = -1;
        }
        if (ordner >= 0) ::close(ordner);
    }
    ~TFremderClient() {
        if (Fd >= 0) ::close(Fd);
    }
    TFremderClient(const TFremderClient&) = delete;
    TFremderClient& operator=(const TFremderClient&) = delete;

    bool Verbunden() const { return Fd >= 0; }
    bool Senden(const QByteArray& daten) {
        return ::send(Fd, daten.constData(), static_cast<std::size_t>(daten.size()),
                      MSG_NOSIGNAL) == daten.size();
    }
    void SchreibenBeenden() { ::shutdown(Fd, SHUT_WR); }
    // The instance has hung up on us.
    bool Aufgelegt() {
        char zeichen;
        const ssize_t n = ::recv(Fd, &zeichen, 1, MSG_DONTWAIT);
        return n == 0 || (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR);
    }

private:
    int Fd = -1;
};

QStringList Sockets(const QString& ordner) {
    return QDir(ordner).entryList({QStringLiteral("*.sock")},
                                  QDir::System | QDir::Files | QDir::Hidden);
}

QStringList Eintraege(const QString& ordner) {
    return QDir(ordner).entryList(QDir::AllEntries | QDir::System | QDir::Hidden |
                                  QDir::NoDotAndDotDot);
}

// A folder as the guard wants its own: a folder, ours, mode 0700.
bool NurUnser(const QString& ordner) {
    struct stat info {};
    return ::lstat(QFile::encodeName(ordner).constData(), &info) == 0 && S_ISDIR(info.st_mode) &&
           info.st_uid == ::geteuid() && (info.st_mode & 0777) == 0700;
}

bool Rechte(const QString& pfad, mode_t rechte) {
    return ::chmod(QFile::encodeName(pfad).constData(), rechte) == 0;
}

// Another user: files of his are made by us as root and given to him.
bool Root() {
    return ::geteuid() == 0;
}
bool Verschenken(const QString& pfad) {
    const passwd* nobody = ::getpwnam("nobody");
    return nobody &&
           ::lchown(QFile::encodeName(pfad).constData(), nobody->pw_uid, nobody->pw_gid) == 0;
}

// The runtime and cache folders of this test process, for the in-process guards of one test.
class TOrdnerUmgebung {
public:
    TOrdnerUmgebung(const QString& laufzeit, const QString& cache)
        : FLaufzeit(qgetenv("XDG_RUNTIME_DIR")), FCache(qgetenv("XDG_CACHE_HOME")) {
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(laufzeit));
        qputenv("XDG_CACHE_HOME", QFile::encodeName(cache));
    }
    ~TOrdnerUmgebung() {
        qputenv("XDG_RUNTIME_DIR", FLaufzeit);
        qputenv("XDG_CACHE_HOME", FCache);
    }
    TOrdnerUmgebung(const TOrdnerUmgebung&) = delete;
    TOrdnerUmgebung& operator=(const TOrdnerUmgebung&) = delete;

private:
    QByteArray FLaufzeit;
    QByteArray FCache;
};

} // namespace

class TInstanzTest : public QObject {
    Q_OBJECT

private:
    QTemporaryDir Basis;
    QString Laufzeit;
    QString Daten;
    QString ProgrammA; // the program, with its help file
    QString ProgrammB; // the same program copied into another folder
    std::vector<std::unique_ptr<QProcess>> Prozesse;

    QString Kopieren(const QString& ordner) {
        QDir().mkpath(ordner);
        const QString ziel = ordner + QStringLiteral("/velorin");
        QFile::copy(QStringLiteral(VELORIN_PROGRAMM), ziel);
        // The data files of the build's program folder, so that the start shows no message.
        const QString quelle = QFileInfo(QStringLiteral(VELORIN_PROGRAMM)).absolutePath();
        for (const char* datei : {"/NV.chm", "/MP10.ssk"})
            QFile::copy(quelle + QLatin1String(datei), ordner + QLatin1String(datei));
        return ziel;
    }

    QProcessEnvironment Umgebung() const {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), Laufzeit);
        env.insert(QStringLiteral("XDG_DATA_HOME"), Daten);
        // Where a start without a usable runtime folder keeps its private one.
        env.insert(QStringLiteral("XDG_CACHE_HOME"), Basis.filePath(QStringLiteral("cache")));
        env.insert(QStringLiteral("VELORIN_COMMON_APPDATA"), Basis.filePath("gemeinsam"));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.remove(QString::fromLatin1(InstanzSchluesselVariable));
        return env;
    }

    // fehlerLesen: its messages are kept for readAllStandardError(), not passed on.
    QProcess* Starten(const QString& programm, const QStringList& argumente = {},
                      const QProcessEnvironment& env = {}, bool fehlerLesen = false) {
        auto p = std::make_unique<QProcess>();
        p->setProcessEnvironment(env.isEmpty() ? Umgebung() : env);
        p->setProcessChannelMode(fehlerLesen ? QProcess::ForwardedOutputChannel
                                             : QProcess::ForwardedErrorChannel);
        p->start(programm, argumente);
        if (!p->waitForStarted(5000)) qFatal("velorin does not start");
        Prozesse.push_back(std::move(p));
        return Prozesse.back().get();
    }

    // Listening instances, one socket each.
    int Instanzen() const { return static_cast<int>(Sockets(Laufzeit).size()); }

    // p has taken the lock and listens: n sockets in ordner take a connection (a socket left by a
    // killed instance does not).
    static bool Lauscht(QProcess* p, const QString& ordner, int n = 1) {
        const auto erreichbar = [&] {
            int zahl = 0;
            for (const QString& name : Sockets(ordner))
                zahl += TFremderClient(ordner + QLatin1Char('/') + name).Verbunden();
            return zahl;
        };
        return QTest::qWaitFor([&] { return p->state() != QProcess::Running || erreichbar() == n; },
                               20000) &&
               p->state() == QProcess::Running;
    }

    static bool Endet(QProcess* p, int ms = 10000) {
        return p->waitForFinished(ms) && p->exitStatus() == QProcess::NormalExit &&
               p->exitCode() == 0;
    }
    // Did not end on what just happened (a wrong quit takes effect at once).
    static bool LaeuftNoch(QProcess* p) { return !p->waitForFinished(300); }

    // A quitting start, run to its end.
    bool Quit(const QString& programm, const QString& schalter,
              const QProcessEnvironment& env = {}) {
        return Endet(Starten(programm, {schalter}, env));
    }

    // A start that fails: not 0, and its message on stderr.
    static QString Fehlschlag(QProcess* p) {
        if (!p->waitForFinished(20000) || p->exitStatus() != QProcess::NormalExit ||
            p->exitCode() == 0)
            return QString();
        return QString::fromUtf8(p->readAllStandardError());
    }

    // Activation and quit of one program under env: its instance listens in ordner.
    void AktivierenUndBeenden(const QProcessEnvironment& env, const QString& ordner) {
        QProcess* erster = Starten(ProgrammA, {}, env);
        QVERIFY(Lauscht(erster, ordner));
        QVERIFY(Endet(Starten(ProgrammA, {}, env)));
        QVERIFY(LaeuftNoch(erster));
        QVERIFY(Quit(ProgrammA, QStringLiteral("-quit"), env));
        QVERIFY(Endet(erster));
        QVERIFY(Sockets(ordner).isEmpty());
    }

private slots:
    void initTestCase() {
        // Another user must be able to run the copies of the program.
        QVERIFY(Rechte(Basis.path(), 0755));
        Laufzeit = Basis.filePath(QStringLiteral("laufzeit"));
        Daten = Basis.filePath(QStringLiteral("daten"));
        QDir().mkpath(Laufzeit);
        QFile(Laufzeit).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                       QFileDevice::ExeOwner);
        ProgrammA = Kopieren(Basis.filePath(QStringLiteral("a")));
        ProgrammB = Kopieren(Basis.filePath(QStringLiteral("b")));
    }

    void cleanup() {
        for (auto& p : Prozesse) {
            if (p->state() != QProcess::NotRunning) {
                p->kill();
                p->waitForFinished(5000);
            }
        }
        Prozesse.clear();
    }

    void quitSchalter_data() {
        QTest::addColumn<QStringList>("argumente");
        QTest::addColumn<bool>("quit");
        QTest::newRow("slash lower") << QStringList{"/quit"} << true;
        QTest::newRow("minus upper") << QStringList{"-QUIT"} << true;
        QTest::newRow("mixed, after others") << QStringList{"egal", "/QuIt"} << true;
        QTest::newRow("no switch sign") << QStringList{"quit"} << false;
        QTest::newRow("double minus") << QStringList{"--quit"} << false;
        QTest::newRow("longer") << QStringList{"/quitt"} << false;
        QTest::newRow("sign only") << QStringList{"/"} << false;
        QTest::newRow("none") << QStringList{} << false;
    }
    void quitSchalter() {
        QFETCH(QStringList, argumente);
        QFETCH(bool, quit);
        QCOMPARE(QuitRequested(argumente), quit);
    }

    void aktivierenHoltDasFensterNachVorn_data() {
        QTest::addColumn<QString>("laufzeit");
        QTest::addColumn<QString>("ordner"); // where the socket is
        const QString lang = Basis.filePath(QString(120, QLatin1Char('l')));
        QDir().mkpath(lang);
        Rechte(lang, 0700);
        const QString cache = Basis.filePath(QStringLiteral("cache-aktivieren"));
        QTest::newRow("runtime folder")
            << qEnvironmentVariable("XDG_RUNTIME_DIR") << qEnvironmentVariable("XDG_RUNTIME_DIR");
        QTest::newRow("runtime folder too long for a socket address") << lang << lang;
        QTest::newRow("no runtime folder") << QString() << cache + QStringLiteral("/velorin");
    }
    void aktivierenHoltDasFensterNachVorn() {
        QFETCH(QString, laufzeit);
        QFETCH(QString, ordner);
        const TOrdnerUmgebung umgebung(laufzeit, Basis.filePath("cache-aktivieren"));

        TInstanzWaechter erster(QStringLiteral("velorin-test-aktivieren"));
        QVERIFY(!erster.ActivateOrRegister(1));
        QVERIFY(erster.Registriert());
        QCOMPARE(Sockets(ordner).size(), 1);
        QWidget fenster;
        erster.SetHauptfenster(&fenster);
        fenster.showMinimized();
        QTRY_VERIFY(fenster.isMinimized());

        TInstanzWaechter zweiter(QStringLiteral("velorin-test-aktivieren"));
        QVERIFY(zweiter.ActivateOrRegister(1));
        QVERIFY(!zweiter.Registriert());
        QTRY_VERIFY(!fenster.isMinimized());
        QTRY_VERIFY(fenster.isActiveWindow());
    }

    void zeileInTeilen() {
        TInstanzWaechter erster(QStringLiteral("velorin-test-teile"));
        QVERIFY(!erster.ActivateOrRegister(1));
        QWidget fenster;
        erster.SetHauptfenster(&fenster);
        fenster.showMinimized();
        QTRY_VERIFY(fenster.isMinimized());

        const QString ordner = qEnvironmentVariable("XDG_RUNTIME_DIR");
        QCOMPARE(Sockets(ordner).size(), 1);
        TFremderClient client(ordner + QLatin1Char('/') + Sockets(ordner).front());
        QVERIFY(client.Verbunden());
        // A line counts once its newline is there, however the bytes arrive.
        QVERIFY(client.Senden("ACTI"));
        QTest::qWait(50);
        QVERIFY(client.Senden("VATE"));
        QTest::qWait(50);
        QVERIFY(fenster.isMinimized());
        QVERIFY(client.Senden("\n"));
        QTRY_VERIFY(!fenster.isMinimized());
    }

    void langerSchluessel() {
        // Any key, however long and whatever it holds, still gives a reachable instance.
        const QString key = QString(300, QLatin1Char('x')) + QStringLiteral("/../\n\u00e4");
        TInstanzWaechter erster(key);
        QVERIFY(!erster.ActivateOrRegister(1));
        QWidget fenster;
        erster.SetHauptfenster(&fenster);
        fenster.showMinimized();
        QTRY_VERIFY(fenster.isMinimized());
        TInstanzWaechter zweiter(key);
        QVERIFY(zweiter.ActivateOrRegister(1));
        QTRY_VERIFY(!fenster.isMinimized());
    }

    void fremdeClientsBlockierenNicht() {
        QProcess* erster = Starten(ProgrammA);
        QTRY_COMPARE_WITH_TIMEOUT(Instanzen(), 1, 10000);
        const QString socket = Laufzeit + QLatin1Char('/') + Sockets(Laufzeit).front();

        // Connects and never says a word.
        TFremderClient stumm(socket);
        QVERIFY(stumm.Verbunden());
        // Lines that are not requests, then the end of its data.
        TFremderClient muell(socket);
        QVERIFY(muell.Verbunden());
        static const char unsinn[] = "\0\xff MUELL\r\nQUITT\nACTIVATEX\n-QUIT\n";
        QVERIFY(muell.Senden(QByteArray(unsinn, sizeof unsinn - 1)));
        muell.SchreibenBeenden();
        QTRY_VERIFY(muell.Aufgelegt());
        // Too long, without a newline: hung up on before the line ends.
        TFremderClient ohneEnde(socket);
        QVERIFY(ohneEnde.Verbunden());
        QVERIFY(ohneEnde.Senden(QByteArray(4096, 'A')));
        QTRY_VERIFY(ohneEnde.Aufgelegt());
        // A request hidden behind more than a line's worth of blanks is no request.
        TFremderClient lang(socket);
        QVERIFY(lang.Verbunden());
        QVERIFY(lang.Senden(QByteArray(2000, ' ') + "QUIT\n"));
        QTRY_VERIFY(lang.Aufgelegt());
        QVERIFY(LaeuftNoch(erster));

        // Real requests still get through while the silent client holds its connection.
        QVERIFY(Endet(Starten(ProgrammA)));
        QVERIFY(LaeuftNoch(erster));
        QVERIFY(Quit(ProgrammA, QStringLiteral("/quit")));
        QVERIFY(Endet(erster));
        // The ended instance took its socket with it.
        QCOMPARE(Instanzen(), 0);
    }

    void zweiterStartEndet() {
        QProcess* erster = Starten(ProgrammA, {QStringLiteral("beliebig")});
        QTRY_COMPARE_WITH_TIMEOUT(Instanzen(), 1, 10000);
        QProcess* zweiter = Starten(ProgrammA);
        QVERIFY(Endet(zweiter));
        QVERIFY(LaeuftNoch(erster));
        QCOMPARE(Instanzen(), 1);

        // A copy in another folder is another program.
        QProcess* kopie = Starten(ProgrammB);
        QTRY_COMPARE_WITH_TIMEOUT(Instanzen(), 2, 10000);
        QVERIFY(LaeuftNoch(kopie));

        // The quit switch ends the running instance of its own program, then itself.
        QVERIFY(Quit(ProgrammA, QStringLiteral("/quit")));
        QVERIFY(Endet(erster));
        QVERIFY(LaeuftNoch(kopie));
        QCOMPARE(Instanzen(), 1);
        // Placement written, colours not.
        const TIniText ini = TIniText::Laden(
            test::EinstellungsDatei(Daten, QStringLiteral("velorin")).toStdString());
        QVERIFY(ini.SectionExists("frmNavolet"));
        QVERIFY(!ini.SectionExists("StatusColors"));

        // A following normal start runs as the only instance of its program.
        QProcess* neu = Starten(ProgrammA);
        QVERIFY(Lauscht(neu, Laufzeit, 2));
        QVERIFY(Quit(ProgrammA, QStringLiteral("-Quit")));
        QVERIFY(Endet(neu));
        QVERIFY(Quit(ProgrammB, QStringLiteral("-QUIT")));
        QVERIFY(Endet(kopie));
    }

    void quitOhneLaufendeInstanz() {
        QVERIFY(Quit(ProgrammA, QStringLiteral("-QUIT")));
        // The quitting start did not count: the next start runs.
        QProcess* p = Starten(ProgrammA);
        QVERIFY(Lauscht(p, Laufzeit));
        // The quit switch needs no display: a terminal without any.
        QProcessEnvironment env = Umgebung();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        env.remove(QStringLiteral("DISPLAY"));
        env.remove(QStringLiteral("WAYLAND_DISPLAY"));
        QVERIFY(Quit(ProgrammA, QStringLiteral("/quit"), env));
        QVERIFY(Endet(p));
    }

    void getoeteteInstanzBlockiertNicht() {
        QProcess* erster = Starten(ProgrammA);
        QVERIFY(Lauscht(erster, Laufzeit));
        erster->kill(); // SIGKILL: no clean-up at all
        QVERIFY(erster->waitForFinished(5000));
        QProcess* neu = Starten(ProgrammA);
        QVERIFY(Lauscht(neu, Laufzeit));
        // And it is the registered one: a further start hands over and ends.
        QProcess* dritter = Starten(ProgrammA);
        QVERIFY(Endet(dritter));
        QVERIFY(LaeuftNoch(neu));
        QVERIFY(Quit(ProgrammA, QStringLiteral("/QUIT")));
        QVERIFY(Endet(neu));
    }

    void quitOhneErreichbareInstanz() {
        QProcess* erster = Starten(ProgrammA);
        QVERIFY(Lauscht(erster, Laufzeit));
        // Still running, but nobody can reach it any more.
        QVERIFY(QFile::remove(Laufzeit + QLatin1Char('/') + Sockets(Laufzeit).front()));
        const QString meldung =
            Fehlschlag(Starten(ProgrammA, {QStringLiteral("-quit")}, Umgebung(), true));
        QVERIFY2(meldung.contains(QStringLiteral("nicht erreichbar und wurde nicht beendet")),
                 qPrintable(meldung));
        QVERIFY(LaeuftNoch(erster));
    }

    void langerLaufzeitOrdner() {
        // Too long for a socket address: the instance listens there all the same.
        const QString lang = Basis.filePath(QString(100, QLatin1Char('l'))) + QLatin1Char('/') +
                             QString(100, QLatin1Char('m'));
        QDir().mkpath(lang);
        QVERIFY(Rechte(lang, 0700));
        QProcessEnvironment env = Umgebung();
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), lang);
        AktivierenUndBeenden(env, lang);
    }

    void quitOhneEnde() {
        QProcess* erster = Starten(ProgrammA);
        QVERIFY(Lauscht(erster, Laufzeit));
        // Takes the request, but cannot act on it in time.
        QCOMPARE(::kill(static_cast<pid_t>(erster->processId()), SIGSTOP), 0);
        const QString meldung =
            Fehlschlag(Starten(ProgrammA, {QStringLiteral("/quit")}, Umgebung(), true));
        ::kill(static_cast<pid_t>(erster->processId()), SIGCONT);
        QVERIFY2(meldung.contains(QStringLiteral("aufgefordert, hat sich aber nicht beendet")),
                 qPrintable(meldung));
        // The request was there all along.
        QVERIFY(Endet(erster));
    }

    void unbrauchbarerLaufzeitOrdner_data() {
        QTest::addColumn<QString>("art");
        QTest::newRow("another user's") << "fremd";
        QTest::newRow("open to others (0755)") << "offen";
        QTest::newRow("a link to a folder of ours") << "link";
        QTest::newRow("a file") << "datei";
        QTest::newRow("relative") << "relativ";
        QTest::newRow("not set") << "";
    }
    void unbrauchbarerLaufzeitOrdner() {
        // Not used at all: the instance lives in its private folder in the user's cache.
        QFETCH(QString, art);
        const QString ordner = Basis.filePath(QStringLiteral("lz-") + art);
        const QString ziel = ordner + QStringLiteral("-ziel");
        QString wert = ordner;
        QDir().mkpath(ordner);
        QVERIFY(Rechte(ordner, 0700));
        if (art == QLatin1String("fremd")) {
            if (!Root()) QSKIP("only root can make a folder of another user");
            QVERIFY(Verschenken(ordner));
        } else if (art == QLatin1String("offen")) {
            QVERIFY(Rechte(ordner, 0755));
        } else if (art == QLatin1String("link")) {
            QVERIFY(QDir().rename(ordner, ziel));
            QVERIFY(QFile::link(ziel, ordner));
        } else if (art == QLatin1String("datei")) {
            QVERIFY(QDir().rmdir(ordner));
            QFile datei(ordner);
            QVERIFY(datei.open(QIODevice::WriteOnly));
        } else if (art == QLatin1String("relativ")) {
            wert = QDir::current().relativeFilePath(ordner);
            QVERIFY(QDir::isRelativePath(wert));
        } else {
            wert.clear();
        }
        QProcessEnvironment env = Umgebung();
        const QString cache = Basis.filePath(QStringLiteral("cache-") + art);
        env.insert(QStringLiteral("XDG_CACHE_HOME"), cache);
        if (wert.isEmpty())
            env.remove(QStringLiteral("XDG_RUNTIME_DIR"));
        else
            env.insert(QStringLiteral("XDG_RUNTIME_DIR"), wert);

        const QString privat = cache + QStringLiteral("/velorin");
        AktivierenUndBeenden(env, privat);
        if (QTest::currentTestFailed()) return;
        QVERIFY(NurUnser(privat));
        QVERIFY(Eintraege(ordner).isEmpty());
        QVERIFY(Eintraege(ziel).isEmpty());
    }

    void privaterOrdnerWirdRepariert() {
        // Ours, but left open to others: closed again, and what others put there is gone.
        const QString cache = Basis.filePath(QStringLiteral("cache-offen"));
        const QString privat = cache + QStringLiteral("/velorin");
        QDir().mkpath(privat);
        QVERIFY(Rechte(privat, 0777));
        const QString fremd = privat + QStringLiteral("/velorin-fremd.lock");
        QFile datei(fremd);
        QVERIFY(datei.open(QIODevice::WriteOnly));
        datei.close();
        if (Root()) QVERIFY(Verschenken(fremd));

        QProcessEnvironment env = Umgebung();
        env.remove(QStringLiteral("XDG_RUNTIME_DIR"));
        env.insert(QStringLiteral("XDG_CACHE_HOME"), cache);
        AktivierenUndBeenden(env, privat);
        if (QTest::currentTestFailed()) return;
        QVERIFY(NurUnser(privat));
        QCOMPARE(QFile::exists(fremd), !Root());
    }

    void besetzterPrivaterOrdner() {
        // Another user got to the place of our private folder first, in a cache folder shared
        // with him, and left his folder and socket open to all: his instance never hears ours.
        if (!Root()) QSKIP("needs root to run a process as another user");
        const QString geteilt = Basis.filePath(QStringLiteral("geteilt"));
        QDir().mkpath(geteilt);
        QVERIFY(Rechte(geteilt, 01777));
        QProcessEnvironment env = Umgebung();
        env.remove(QStringLiteral("XDG_RUNTIME_DIR"));
        env.insert(QStringLiteral("XDG_CACHE_HOME"), geteilt);

        QProcessEnvironment seine = env;
        for (const char* name : {"daten-nobody", "gemeinsam-nobody"}) {
            QDir().mkpath(Basis.filePath(QLatin1String(name)));
            QVERIFY(Verschenken(Basis.filePath(QLatin1String(name))));
        }
        seine.insert(QStringLiteral("XDG_DATA_HOME"), Basis.filePath("daten-nobody"));
        seine.insert(QStringLiteral("VELORIN_COMMON_APPDATA"), Basis.filePath("gemeinsam-nobody"));
        QProcess* fremder =
            Starten(QStringLiteral("setpriv"),
                    {QStringLiteral("--reuid=nobody"), QStringLiteral("--regid=nogroup"),
                     QStringLiteral("--clear-groups"), ProgrammA},
                    seine);
        const QString besetzt = geteilt + QStringLiteral("/velorin");
        QVERIFY(Lauscht(fremder, besetzt));
        const QString socket = besetzt + QLatin1Char('/') + Sockets(besetzt).front();
        QVERIFY(Rechte(besetzt, 0777));
        QVERIFY(Rechte(socket, 0777));

        // Our quit switch: refused with a message, his instance lives on.
        QString meldung = Fehlschlag(Starten(ProgrammA, {QStringLiteral("/quit")}, env, true));
        QVERIFY2(meldung.contains(QStringLiteral("Systemfehler.  Code: ")) &&
                     meldung.contains(besetzt + QStringLiteral(": gehört einem anderen Benutzer")),
                 qPrintable(meldung));
        QVERIFY(LaeuftNoch(fremder));
        // A normal start says so too (its message box then waits), instead of ending unseen.
        QProcess* start = Starten(ProgrammA, {}, env, true);
        QVERIFY(QTest::qWaitFor(
            [&] {
                meldung += QString::fromUtf8(start->readAllStandardError());
                return meldung.contains(QStringLiteral("gehört einem anderen Benutzer"));
            },
            20000));
        QVERIFY(LaeuftNoch(fremder));
        // Even a client that finds his socket does not talk to him.
        QVERIFY(!LokalSenden(socket, "QUIT", 500, 1000));
        QVERIFY(LaeuftNoch(fremder));
        QCOMPARE(Sockets(besetzt).size(), 1);
    }

    void ohneEigenesVerzeichnis() {
        // A user without any folder of his own (no HOME, no XDG folders, no account): the quit
        // switch can reach nothing and says why; it is never reported as done.
        if (!Root()) QSKIP("needs root to run as a user without an account");
        QProcessEnvironment env;
        env.insert(QStringLiteral("PATH"), QStringLiteral("/usr/bin:/bin"));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        const QString meldung = Fehlschlag(
            Starten(QStringLiteral("setpriv"),
                    {QStringLiteral("--reuid=54321"), QStringLiteral("--regid=54321"),
                     QStringLiteral("--clear-groups"), ProgrammA, QStringLiteral("-quit")},
                    env, true));
        QVERIFY2(meldung.contains(QStringLiteral("HOME ist nicht gesetzt")), qPrintable(meldung));
    }
};

int main(int argc, char* argv[]) {
    // The in-process guards use their own runtime folder too.
    QTemporaryDir laufzeit;
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(laufzeit.path()));
    qputenv("XDG_CACHE_HOME", QFile::encodeName(laufzeit.filePath(QStringLiteral("cache"))));
    QApplication app(argc, argv);
    TInstanzTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "instanz_test.moc"
