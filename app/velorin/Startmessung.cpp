/*
 * Measures start-up when the environment variable is set. An event filter on the widget's native
 * window waits for the first expose event. It then defers by one event-loop pass, prints the
 * steady-clock time in nanoseconds and the resident memory, and quits with 0. FFertig ensures this
 * happens only once.
 */
#include "app/velorin/Startmessung.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFile>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <chrono>
#include <cstdio>

namespace velorin {

namespace {

// Reads the "VmRSS:" line of /proc/self/status, for example "VmRSS:   12345 kB" gives 12345. It
// returns -1 when the file cannot be opened or has no such line.
long ResidentKb() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray& zeile : status.readAll().split('\n')) {
        if (zeile.startsWith("VmRSS:")) return zeile.mid(6).trimmed().split(' ').value(0).toLong();
    }
    return -1;
}

class TMessung : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* fenster = qobject_cast<QWindow*>(watched);
        // Only an exposed window's first expose event counts; later ones only pass through.
        if (event->type() == QEvent::Expose && fenster && fenster->isExposed() && !FFertig) {
            FFertig = true;
            // The first frame is painted while the expose event is handled.
            QTimer::singleShot(0, this, [] {
                const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(
                                    std::chrono::steady_clock::now().time_since_epoch())
                                    .count();
                std::printf("%lld %ld\n", static_cast<long long>(ns), ResidentKb());
                std::fflush(stdout);
                QCoreApplication::exit(0);
            });
        }
        // The event is always passed on, never consumed, so the window paints as usual.
        return QObject::eventFilter(watched, event);
    }

private:
    bool FFertig = false;
};

} // namespace

void StartmessungEinrichten(QWidget* fenster) {
    // Without the variable or a widget, nothing is installed.
    if (qEnvironmentVariableIsEmpty(StartmessungVariable) || fenster == nullptr) return;
    QWindow* window = fenster->windowHandle();
    // windowHandle is null until the widget has a native window, which is why this must be called
    // after show().
    if (window == nullptr) return;
    // The filter is parented to the window, so it is deleted with the window.
    window->installEventFilter(new TMessung(window));
}

} // namespace velorin
