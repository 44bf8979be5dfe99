// Test surroundings of the widget tests: data and runtime folders in a temporary place, the
// settings file the program keeps there, and answering the modal windows the program opens.
#pragma once

#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <functional>
#include <utility>

namespace velorin::test {

// Folders below one temporary folder, handed to the program through the environment.
struct TOrdner {
    QString Basis;
    QString Daten;     // XDG_DATA_HOME
    QString Laufzeit;  // XDG_RUNTIME_DIR
    QString Gemeinsam; // all-users folder
    QString Programm;  // a program folder holding a help file
};

// Makes the folders below basis and hands them to the program through the environment; the
// program folder gets the given data files of the build's program folder (help, theme, ...).
inline TOrdner OrdnerEinrichten(const QString& basis, const QString& bauOrdner,
                                const QStringList& dateien) {
    TOrdner o;
    o.Basis = basis;
    o.Daten = basis + QStringLiteral("/daten");
    o.Laufzeit = basis + QStringLiteral("/laufzeit");
    o.Gemeinsam = basis + QStringLiteral("/gemeinsam");
    o.Programm = basis + QStringLiteral("/programm");
    for (const QString& ordner : {o.Daten, o.Laufzeit, o.Gemeinsam, o.Programm})
        QDir().mkpath(ordner);
    // A runtime folder is the user's alone, or the program does not use it.
    QFile(o.Laufzeit)
        .setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    for (const QString& datei : dateien)
        QFile::copy(bauOrdner + QLatin1Char('/') + datei, o.Programm + QLatin1Char('/') + datei);
    qputenv("XDG_DATA_HOME", QFile::encodeName(o.Daten));
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(o.Laufzeit));
    qputenv("VELORIN_COMMON_APPDATA", QFile::encodeName(o.Gemeinsam));
    return o;
}

// Before the application exists: on the offscreen platform, a screen of 1280 x 1024 pixels
// instead of its 800 x 800, so that the window of the design fits. The description is written
// into ordner. False when it cannot be written.
inline bool BildschirmEinrichten(const QString& ordner) {
    if (qgetenv("QT_QPA_PLATFORM") != "offscreen") return true;
    QFile bildschirm(ordner + QStringLiteral("/bildschirm.json"));
    if (!bildschirm.open(QIODevice::WriteOnly) ||
        bildschirm.write(R"({"screens": [{"name": "Test", "x": 0, "y": 0, "width": 1280, )"
                         R"("height": 1024, "logicalDpi": 96, "logicalBaseDpi": 96}]})") < 0)
        return false;
    bildschirm.close();
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + QFile::encodeName(bildschirm.fileName()));
    return true;
}

// The settings file of the program named programm (by default this test program) below the data
// folder daten.
inline QString EinstellungsDatei(const QString& daten, const QString& programm = QString()) {
    const QString name = programm.isEmpty()
                             ? QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName()
                             : programm;
    return daten + QStringLiteral("/Orvat/Velorin/") + name + QStringLiteral(".ini");
}

// Answers every message box that opens while it lives, noting title and text.
class TBoxBeantworter : public QObject {
public:
    TBoxBeantworter() {
        connect(&FUhr, &QTimer::timeout, this, [this] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (box == nullptr || !box->isVisible()) return;
            Titel << box->windowTitle();
            Texte << box->text();
            box->accept();
        });
        FUhr.start(10);
    }
    QStringList Titel;
    QStringList Texte;

private:
    QTimer FUhr;
};

// Runs behandeln once on the next modal window that is shown (the next one of that object name,
// when name is given) and closes the window afterwards if behandeln left it open, so that a
// failed check inside never leaves it waiting. The window modal at the call does not count: a
// handler can answer a window that its own dialog opens.
inline void NaechstesModal(const QString& name, std::function<void(QWidget*)> behandeln) {
    auto* uhr = new QTimer;
    const QPointer<QWidget> vorher = QApplication::activeModalWidget();
    QObject::connect(uhr, &QTimer::timeout, [uhr, vorher, name, behandeln = std::move(behandeln)] {
        const QPointer<QWidget> fenster = QApplication::activeModalWidget();
        if (fenster == nullptr || fenster == vorher || !fenster->isVisible()) return;
        if (!name.isEmpty() && fenster->objectName() != name) return;
        uhr->stop();
        uhr->deleteLater();
        behandeln(fenster);
        if (auto* dialog = qobject_cast<QDialog*>(fenster); dialog && dialog->isVisible())
            QMetaObject::invokeMethod(dialog, "done", Qt::QueuedConnection,
                                      Q_ARG(int, int(QDialog::Rejected)));
    });
    uhr->start(10);
}

inline void NaechstesModal(std::function<void(QWidget*)> behandeln) {
    NaechstesModal(QString(), std::move(behandeln));
}

} // namespace velorin::test
