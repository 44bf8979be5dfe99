// The program's data folders and its settings file, named after the company and the product of
// the version list: one pair for the user, one for all users. The base window and the
// calculator window both start from here.
#pragma once

#include <QString>
#include <QStringList>

namespace velorin {

struct TDatenordner {
    // Each ends with "/". The user's pair is empty when his own folder cannot be found (neither
    // HOME nor his account names one); nothing can be stored then.
    QString Firma;     // the user's data folder, the company
    QString Anwendung; // Firma, the product
    QString GemeinsamFirma;
    QString GemeinsamAnwendung;
    // In Anwendung, named after the executable with ".ini"; empty with Anwendung.
    QString IniDatei;
};

TDatenordner Datenordner(const QStringList& versionInfo);

// The folder with all missing parents; an empty text when it exists, else the message
// "Verzeichnis ... konnte nicht angelegt werden".
QString OrdnerAnlegen(const QString& ordner);

// Said once at start when the user's own folder cannot be found.
QString OhneBenutzerordnerMeldung();

} // namespace velorin
