// Velorin: the calculator window for the wind triangle, one instance per installed program.
#include "app/velorin/Programmsymbol.h"
#include "app/velorin/QtTexte.h"
#include "app/velorin/Startmessung.h"
#include "dialogs/Meldung.h"
#include "system/CheckPrevious.h"
#include "window/Rechnerfenster.h"

#include <QApplication>

#include <cstdio>
#include <stdexcept>

int main(int argc, char* argv[]) {
    QStringList argumente;
    for (int i = 1; i < argc; ++i)
        argumente << QString::fromLocal8Bit(argv[i]);

    // A start with the quit switch only talks to the running instance: it needs no display, so
    // that it also works from a terminal without one.
    if (velorin::QuitRequested(argumente)) {
        QCoreApplication app(argc, argv);
        velorin::TInstanzWaechter waechter;
        try {
            waechter.PreviousInstanceGuard(argumente);
        } catch (const std::runtime_error& e) {
            // Not asked, or not gone: never reported as done.
            std::fprintf(stderr, "Velorin: %s\n", e.what());
            return 1;
        }
        return 0;
    }

    QApplication app(argc, argv);
    // Before any widget exists, so that every dialog and context menu comes up in German.
    velorin::QtTexteDeutsch(app);
    // The application title: message boxes and the task bar.
    QApplication::setApplicationName(QStringLiteral("Velorin"));
    QApplication::setDesktopFileName(QStringLiteral("velorin"));

    velorin::TInstanzWaechter waechter;
    try {
        if (waechter.PreviousInstanceGuard(argumente)) return 0;
    } catch (const velorin::ESystemFehler& e) {
        std::fprintf(stderr, "Velorin: %s\n", e.what());
        velorin::Melden(nullptr, QString::fromUtf8(e.what()));
        return 1;
    }

    QApplication::setWindowIcon(velorin::Programmsymbol());
    velorin::TfrmNavolet frmNavolet;
    // A data folder could not be created: the program ends before its window is shown.
    if (frmNavolet.BeendenAngefordert()) return 0;
    waechter.SetHauptfenster(&frmNavolet);
    frmNavolet.show();
    // Without a window manager nobody else gives the new window the keyboard.
    frmNavolet.activateWindow();
    velorin::StartmessungEinrichten(&frmNavolet);
    return QApplication::exec();
}
