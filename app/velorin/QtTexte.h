// Qt's own texts (standard dialogs, context menus, message-box buttons) in German, whatever the
// user's language: the rest of the program speaks German only.
#pragma once

class QCoreApplication;

namespace velorin {

// Installs Qt's German translations from Qt's translations folder into app. False when they are
// not installed there; Qt's texts then stay English and nothing else changes.
bool QtTexteDeutsch(QCoreApplication& app);

} // namespace velorin
