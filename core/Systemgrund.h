// German reasons for the system errors a user can act on, for messages that name a file or
// folder. Anything else keeps the system's own text.
#pragma once

#include <string>
#include <string_view>

namespace velorin {

// The reason for an errno value, e.g. "keine Berechtigung" for EACCES.
std::string SystemGrund(int fehlernummer);

// "Verzeichnis <ordner> konnte nicht angelegt werden".
std::string OrdnerNichtAngelegt(std::string_view ordner);

// The reason for a name that is neither a regular file nor a folder (FIFO, device, socket).
inline constexpr char KeineGewoehnlicheDatei[] = "ist keine gewöhnliche Datei";

} // namespace velorin
