/*
 * Turns errno values into short German reasons for file messages, grouping codes the user handles
 * alike. It also builds the message for a folder that could not be created.
 */
#include "core/Systemgrund.h"

#include <cerrno>
#include <cstring>

namespace velorin {

std::string SystemGrund(int fehlernummer) {
    // Codes that differ for the system but not for the user share one sentence, e.g. ENOSPC and
    // EDQUOT.
    switch (fehlernummer) {
    case EACCES:
    case EPERM:
        return "keine Berechtigung";
    case ENOENT:
        return "nicht vorhanden";
    case ENOSPC:
    case EDQUOT:
        return "kein Platz mehr auf dem Datenträger";
    case EROFS:
        return "das Dateisystem ist schreibgeschützt";
    case EISDIR:
        return "ist ein Verzeichnis, keine Datei";
    case ENOTDIR:
        return "ein Teil des Pfades ist kein Verzeichnis";
    case ELOOP:
        return "zu viele symbolische Verknüpfungen";
    case ENAMETOOLONG:
        return "der Name ist zu lang";
    case EEXIST:
        return "ist bereits vorhanden";
    case EMFILE:
    case ENFILE:
        return "zu viele offene Dateien";
    case EIO:
        return "Ein-/Ausgabefehler";
    default:
        // Unusual cases: the system's words are better than none.
        return std::strerror(fehlernummer);
    }
}

std::string OrdnerNichtAngelegt(std::string_view ordner) {
    return "Verzeichnis " + std::string(ordner) + " konnte nicht angelegt werden";
}

} // namespace velorin
