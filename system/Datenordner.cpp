/*
 * Builds the user's and all users' data folder paths from the company and product names in the
 * version list, plus the settings file path inside the user's product folder. A pair whose special
 * folder comes back empty stays empty. OrdnerAnlegen creates a folder with its parents and turns a
 * failure into a message.
 */
#include "system/Datenordner.h"

#include "core/Systemgrund.h"
#include "system/ShellDienste.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace velorin {

namespace {

// Puts a slash after the name as well, so basis B and name N give B/N/ and callers can append the
// next part directly.
QString Ordner(const QString& basis, const QString& name) {
    return basis + QLatin1Char('/') + name + QLatin1Char('/');
}

} // namespace

TDatenordner Datenordner(const QStringList& versionInfo) {
    const QString firma = ValueOf(versionInfo, QStringLiteral("Company Name"));
    const QString produkt = ValueOf(versionInfo, QStringLiteral("Product Name"));
    TDatenordner d;
    const QString benutzer = GetSpecialFolderPath(CSIDL_APPDATA);
    if (!benutzer.isEmpty()) {
        d.Firma = Ordner(benutzer, firma);
        d.Anwendung = d.Firma + produkt + QLatin1Char('/');
        // completeBaseName drops only the last suffix, so an executable named calc.x.bin gives
        // calc.x.ini.
        d.IniDatei = d.Anwendung +
                     QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName() +
                     QStringLiteral(".ini");
    }
    const QString alle = GetSpecialFolderPath(CSIDL_COMMON_APPDATA);
    if (!alle.isEmpty()) {
        d.GemeinsamFirma = Ordner(alle, firma);
        d.GemeinsamAnwendung = d.GemeinsamFirma + produkt + QLatin1Char('/');
    }
    return d;
}

QString OrdnerAnlegen(const QString& ordner) {
    // mkpath also succeeds when the folder already exists, so an existing folder yields the empty
    // text.
    if (QDir().mkpath(ordner)) return {};
    return QString::fromStdString(OrdnerNichtAngelegt(ordner.toStdString()));
}

QString OhneBenutzerordnerMeldung() {
    return QStringLiteral(
        "Ihr persönliches Verzeichnis ist nicht bekannt: Die Umgebungsvariable HOME ist nicht "
        "gesetzt, und Ihr Benutzerkonto nennt keines.\nVelorin arbeitet mit den "
        "Standardeinstellungen und kann Fensterlage und Farben nicht speichern.");
}

} // namespace velorin
