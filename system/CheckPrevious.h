// One running instance per installed program. The instance that holds a lock file runs; later
// starts of the same executable hand their request ("activate" or "quit") over a local socket to
// it and end. A crashed or killed holder leaves a stale lock that the next start takes over at
// once. Lock and socket live in a folder that only the user can enter: the runtime folder when
// it is his alone, else a private folder in his cache folder.
#pragma once

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <memory>
#include <stdexcept>

class QLockFile;
class QWidget;

namespace velorin {

class TLokalerServer;

// No folder of ours takes the lock, or the lock cannot be tried there; what() is the German
// message for the user (UTF-8).
class ESystemFehler : public std::runtime_error {
public:
    ESystemFehler(int code, const QString& systemText);
    int Code() const { return FCode; }

private:
    int FCode;
};

// A running instance could not be asked to end, or did not end; what() is the German message.
class EQuitFehler : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Environment variable that replaces the key derived from the executable's path (tests).
inline constexpr char InstanzSchluesselVariable[] = "VELORIN_INSTANCE_KEY";

// An argument is the quit switch: "/" or "-" followed by QUIT in any letter case. arguments
// start after the program name.
bool QuitRequested(const QStringList& arguments);

class TInstanzWaechter : public QObject {
    Q_OBJECT

public:
    // key empty: from the environment, else the canonical executable path. File names carry only
    // a hash of it, so any key gives short names.
    explicit TInstanzWaechter(QString key = QString(), QObject* parent = nullptr);
    // Leaves the registration: the lock is released and the socket removed.
    ~TInstanzWaechter() override;

    TInstanzWaechter(const TInstanzWaechter&) = delete;
    TInstanzWaechter& operator=(const TInstanzWaechter&) = delete;

    // True: this start ends (another instance was asked to come to the front, or to quit).
    // Throws ESystemFehler when no folder of ours allows a lock, EQuitFehler as below.
    bool PreviousInstanceGuard(const QStringList& arguments);
    // False: this instance runs and is registered. True: another one runs and was activated, or
    // was still starting or unreachable when this start gave up. Throws ESystemFehler.
    bool ActivateOrRegister(int MaxInstances);
    // Asks the running instance to end and waits a little for it to go; never registers. Returns
    // when none runs any more (or none ran); throws EQuitFehler when one runs that cannot be
    // reached or does not end, ESystemFehler as above.
    void QuitPreviousInstance();

    bool Registriert() const { return FLock != nullptr; }
    const QString& Key() const { return FKey; }

    // The window that an activation request brings to the front.
    void SetHauptfenster(QWidget* fenster);

    static QString StandardKey();

signals:
    // A later start asked this instance to end; emitted before the event loop is left.
    void QuitAngefordert();

private:
    // Chooses the folder once; throws ESystemFehler when there is none of ours.
    void OrdnerWaehlen();
    QString Pfad(int slot, const char* endung) const;
    // Tries to take a free slot; throws ESystemFehler when locking is impossible.
    bool Registrieren(int MaxInstances);
    // True while an instance holds the first slot; throws ESystemFehler when it cannot be tried.
    bool Belegt() const;
    // Sends one request line to a running instance; false when none answered.
    bool Senden(int MaxInstances, const QByteArray& zeile);
    void Befehl(const QByteArray& zeile);
    void Aktivieren(const QByteArray& token);

    QString FKey;
    QString FName; // file name of slot 0, without ending
    // The folder of lock and socket; empty when the user has no folder of his own.
    QString FOrdner;
    bool FOrdnerGewaehlt = false;
    std::unique_ptr<QLockFile> FLock;
    TLokalerServer* FServer = nullptr;
    QPointer<QWidget> FHauptfenster;
};

} // namespace velorin
