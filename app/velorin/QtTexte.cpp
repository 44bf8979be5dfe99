#include "app/velorin/QtTexte.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace velorin {

bool QtTexteDeutsch(QCoreApplication& app) {
    // qtbase alone holds every text of the widgets; the catalogue "qt_de" would only pull in the
    // modules the program does not use.
    auto* uebersetzung = new QTranslator(&app);
    if (uebersetzung->load(QStringLiteral("qtbase_de"),
                           QLibraryInfo::path(QLibraryInfo::TranslationsPath)) &&
        QCoreApplication::installTranslator(uebersetzung))
        return true;
    delete uebersetzung;
    return false;
}

} // namespace velorin
