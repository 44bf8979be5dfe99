#include "system/CheckPrevious.h"
#include "core/Systemgrund.h"
#include "system/LokalerKanal.h"

#include <QApplication>
#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QScopeGuard>
#include <QThread>
#include <QWidget>

#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace velorin {

namespace {

// A later start that finds the lock held but no one listening yet (the holder is still
// starting) keeps trying this long before it ends without a word.
constexpr int WartezeitMs = 3000;
// How long a quitting start waits for the running instance to be gone.
constexpr int QuitWartezeitMs = 5000;
constexpr int PauseMs = 50;
constexpr int VerbindenMs = 500;
constexpr int SchreibenMs = 1000;

const QByteArray Activate = "ACTIVATE";
const QByteArray Quit = "QUIT";

[[noreturn]] void Systemfehler(int code, const QString& pfad, const QString& grund) {
    throw ESystemFehler(code, QStringLiteral("%1: %2.").arg(pfad, grund));
}

[[noreturn]] void Systemfehler(int code, const QString& pfad) {
    Systemfehler(code, pfad, QString::fromStdString(SystemGrund(code)));
}

// The runtime folder counts only when it is the user's alone, as it must be: an absolute path
// naming a folder itself (not a link to one), owned by us, with mode 0700.
bool NurUnser(const QString& pfad) {
    if (!QDir::isAbsolutePath(pfad)) return false;
    struct stat info {};
    return ::lstat(QFile::encodeName(pfad).constData(), &info) == 0 && S_ISDIR(info.st_mode) &&
           info.st_uid == ::geteuid() && (info.st_mode & 0777) == 0700;
}

// Empty when neither XDG_CACHE_HOME, HOME nor the user's account names a folder.
QString CacheOrdner() {
    const QString vorgabe = qEnvironmentVariable("XDG_CACHE_HOME");
    if (QDir::isAbsolutePath(vorgabe)) return vorgabe;
    QString heim = qEnvironmentVariable("HOME");
    if (!QDir::isAbsolutePath(heim)) {
        const passwd* eintrag = ::getpwuid(::geteuid());
        heim = eintrag ? QFile::decodeName(eintrag->pw_dir) : QString();
    }
    if (!QDir::isAbsolutePath(heim)) return {};
    return heim + QStringLiteral("/.cache");
}

// Removes what others put into our folder while it was open to them: a socket or lock of theirs
// under our names would stand in for a running instance.
void FremdesEntfernen(int ordner) {
    const int kopie = ::fcntl(ordner, F_DUPFD_CLOEXEC, 0);
    DIR* liste = kopie >= 0 ? ::fdopendir(kopie) : nullptr;
    if (liste == nullptr) {
        if (kopie >= 0) ::close(kopie);
        return;
    }
    while (const dirent* eintrag = ::readdir(liste)) {
        struct stat info {};
        if (::fstatat(ordner, eintrag->d_name, &info, AT_SYMLINK_NOFOLLOW) == 0 &&
            info.st_uid != ::geteuid())
            ::unlinkat(ordner, eintrag->d_name, S_ISDIR(info.st_mode) ? AT_REMOVEDIR : 0);
    }
    ::closedir(liste);
}

// Our own folder below the user's cache folder, made if missing. One of ours with other rights
// gets 0700 back; a link, anything but a folder, or a folder of someone else is refused.
QString PrivaterOrdner() {
    const QString cache = CacheOrdner();
    if (cache.isEmpty()) return {};
    // The cache folder itself is the user's, with his usual rights; mkdir below reports failure.
    QDir().mkpath(cache);
    const QString ordner = cache + QStringLiteral("/velorin");
    const QByteArray name = QFile::encodeName(ordner);
    if (::mkdir(name.constData(), 0700) != 0 && errno != EEXIST) Systemfehler(errno, ordner);

    struct stat info {};
    if (::lstat(name.constData(), &info) != 0) Systemfehler(errno, ordner);
    if (S_ISLNK(info.st_mode))
        Systemfehler(ELOOP, ordner, QStringLiteral("ist eine symbolische Verknüpfung"));
    if (!S_ISDIR(info.st_mode))
        Systemfehler(ENOTDIR, ordner, QStringLiteral("ist kein Verzeichnis"));
    if (info.st_uid != ::geteuid())
        Systemfehler(EACCES, ordner, QStringLiteral("gehört einem anderen Benutzer"));
    if ((info.st_mode & 0777) == 0700) return ordner;

    // Repaired through a descriptor, so that a link put in its place meanwhile is not followed.
    const int fd = ::open(name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) Systemfehler(errno, ordner);
    const auto zu = qScopeGuard([fd] { ::close(fd); });
    if (::fstat(fd, &info) != 0) Systemfehler(errno, ordner);
    if (info.st_uid != ::geteuid())
        Systemfehler(EACCES, ordner, QStringLiteral("gehört einem anderen Benutzer"));
    if (::fchmod(fd, 0700) != 0) Systemfehler(errno, ordner);
    if (info.st_mode & 077) FremdesEntfernen(fd);
    return ordner;
}

// The lock cannot be tried at all: not for want of a free one.
[[noreturn]] void Sperrfehler(const QLockFile& lock, int fehler) {
    if (fehler == 0) fehler = lock.error() == QLockFile::PermissionError ? EACCES : EIO;
    Systemfehler(fehler, lock.fileName());
}

} // namespace

ESystemFehler::ESystemFehler(int code, const QString& systemText)
    : std::runtime_error(
          QStringLiteral("Systemfehler.  Code: %1.\n%2").arg(code).arg(systemText).toStdString()),
      FCode(code) {}

bool QuitRequested(const QStringList& arguments) {
    for (const QString& argument : arguments) {
        const QString gross = argument.toUpper();
        if (gross.size() == 5 &&
            (gross.front() == QLatin1Char('/') || gross.front() == QLatin1Char('-')) &&
            gross.mid(1) == QLatin1String("QUIT"))
            return true;
    }
    return false;
}

QString TInstanzWaechter::StandardKey() {
    const QString vorgabe = qEnvironmentVariable(InstanzSchluesselVariable);
    if (!vorgabe.isEmpty()) return vorgabe;
    QString pfad = QFileInfo(QCoreApplication::applicationFilePath()).canonicalFilePath();
    if (pfad.isEmpty()) pfad = QCoreApplication::applicationFilePath();
    return pfad;
}

TInstanzWaechter::TInstanzWaechter(QString key, QObject* parent)
    : QObject(parent), FKey(key.isEmpty() ? StandardKey() : std::move(key)) {
    // Short names whatever the key: a socket's whole path must fit into a few dozen bytes.
    const QByteArray hash =
        QCryptographicHash::hash(FKey.toUtf8(), QCryptographicHash::Sha256).toHex().left(16);
    FName = QStringLiteral("velorin-") + QString::fromLatin1(hash);
}

void TInstanzWaechter::SetHauptfenster(QWidget* fenster) {
    FHauptfenster = fenster;
}

TInstanzWaechter::~TInstanzWaechter() {
    // The socket goes before the lock: once the lock is free, the name belongs to the next holder.
    delete FServer;
    if (FLock) FLock->unlock();
}

void TInstanzWaechter::OrdnerWaehlen() {
    if (FOrdnerGewaehlt) return;
    FOrdnerGewaehlt = true;
    const QString laufzeit = QDir::cleanPath(qEnvironmentVariable("XDG_RUNTIME_DIR"));
    FOrdner = NurUnser(laufzeit) ? laufzeit : PrivaterOrdner();
}

QString TInstanzWaechter::Pfad(int slot, const char* endung) const {
    QString name = FName;
    if (slot > 0) name += QLatin1Char('-') + QString::number(slot);
    return FOrdner + QLatin1Char('/') + name + QLatin1String(endung);
}

bool TInstanzWaechter::PreviousInstanceGuard(const QStringList& arguments) {
    if (QuitRequested(arguments)) {
        QuitPreviousInstance();
        return true;
    }
    return ActivateOrRegister(1);
}

bool TInstanzWaechter::Registrieren(int MaxInstances) {
    for (int slot = 0; slot < MaxInstances; ++slot) {
        auto lock = std::make_unique<QLockFile>(Pfad(slot, ".lock"));
        // A running instance stays the holder however long it runs; only a dead one is stale.
        lock->setStaleLockTime(0);
        errno = 0;
        if (lock->tryLock(0)) {
            FLock = std::move(lock);
            FServer = new TLokalerServer(this);
            connect(FServer, &TLokalerServer::Zeile, this,
                    [this](const QByteArray& zeile) { Befehl(zeile.trimmed()); });
            // Without the socket this instance still runs; later starts then end unheard.
            if (!FServer->Lauschen(Pfad(slot, ".sock")))
                qWarning("Velorin: %s", qUtf8Printable(FServer->Fehler()));
            return true;
        }
        const int fehler = errno;
        if (lock->error() != QLockFile::LockFailedError) Sperrfehler(*lock, fehler);
    }
    return false;
}

bool TInstanzWaechter::Senden(int MaxInstances, const QByteArray& zeile) {
    for (int slot = 0; slot < MaxInstances; ++slot)
        if (LokalSenden(Pfad(slot, ".sock"), zeile, VerbindenMs, SchreibenMs)) return true;
    return false;
}

bool TInstanzWaechter::ActivateOrRegister(int MaxInstances) {
    if (MaxInstances < 1) MaxInstances = 1;
    OrdnerWaehlen();
    // A user without any folder of his own (no HOME, no account) gets a program without the
    // guard rather than none; the window tells him that nothing can be kept.
    if (FOrdner.isEmpty()) return false;
    QByteArray zeile = Activate;
    const QByteArray token = qgetenv("XDG_ACTIVATION_TOKEN");
    // A token that would make the line too long for the holder is left out.
    if (!token.isEmpty() && !token.contains('\n') &&
        zeile.size() + 1 + token.size() <= ZeileMaximal)
        zeile += ' ' + token;

    QElapsedTimer uhr;
    uhr.start();
    for (;;) {
        if (Registrieren(MaxInstances)) return false;
        if (Senden(MaxInstances, zeile)) return true;
        // The holder is still starting, or has just died and left a stale lock.
        if (uhr.elapsed() > WartezeitMs) return true;
        QThread::msleep(PauseMs);
    }
}

void TInstanzWaechter::QuitPreviousInstance() {
    OrdnerWaehlen();
    if (FOrdner.isEmpty())
        throw EQuitFehler("Ohne eigenes Verzeichnis (HOME ist nicht gesetzt) kann Velorin ein "
                          "laufendes Velorin nicht erreichen.");
    QElapsedTimer uhr;
    uhr.start();
    // No answer: none runs, or the holder is still starting, or it cannot be reached.
    while (!Senden(1, Quit)) {
        if (!Belegt()) return;
        if (uhr.elapsed() > WartezeitMs)
            throw EQuitFehler("Das laufende Velorin ist nicht erreichbar und wurde nicht beendet.");
        QThread::msleep(PauseMs);
    }
    // Wait for the instance to be gone, so that a start right after this one is not taken
    // for a second instance of the one that is ending.
    uhr.restart();
    while (Belegt()) {
        if (uhr.elapsed() > QuitWartezeitMs)
            throw EQuitFehler("Das laufende Velorin wurde zum Beenden aufgefordert, hat sich aber "
                              "nicht beendet.");
        QThread::msleep(PauseMs);
    }
}

bool TInstanzWaechter::Belegt() const {
    QLockFile probe(Pfad(0, ".lock"));
    probe.setStaleLockTime(0);
    errno = 0;
    // A free lock is let go at once, when the probe ends.
    if (probe.tryLock(0)) return false;
    const int fehler = errno;
    if (probe.error() == QLockFile::LockFailedError) return true;
    Sperrfehler(probe, fehler);
}

void TInstanzWaechter::Befehl(const QByteArray& zeile) {
    if (zeile == Quit) {
        emit QuitAngefordert();
        // Leave the event loop without closing the window: its close handling does not run,
        // its destruction (and so the placement) does.
        QCoreApplication::exit(0);
        return;
    }
    if (zeile == Activate) {
        Aktivieren(QByteArray());
    } else if (zeile.startsWith(Activate + ' ')) {
        Aktivieren(zeile.mid(Activate.size() + 1));
    }
}

void TInstanzWaechter::Aktivieren(const QByteArray& token) {
    // The desktop may want the later start's activation token before it lets us to the front.
    if (!token.isEmpty()) qputenv("XDG_ACTIVATION_TOKEN", token);
    QWidget* fenster = FHauptfenster ? FHauptfenster.data() : QApplication::activeModalWidget();
    if (fenster == nullptr) return;
    if (fenster->isMinimized())
        fenster->setWindowState(fenster->windowState() & ~Qt::WindowMinimized);
    fenster->show();
    fenster->raise();
    fenster->activateWindow();
    // A dialog open over the window stays in front of it.
    if (QWidget* modal = QApplication::activeModalWidget(); modal && modal != fenster) {
        modal->raise();
        modal->activateWindow();
    }
}

} // namespace velorin
