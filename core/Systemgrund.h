// German reasons for the system errors a user can act on, for messages that name a file or
// folder. Anything else keeps the system's own text.
#pragma once

#include <string>

namespace velorin {

// The reason for an errno value, e.g. "keine Berechtigung" for EACCES.
std::string SystemGrund(int fehlernummer);

} // namespace velorin
