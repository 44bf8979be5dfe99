// The one message box of the program: a warning sign, the application's title and "OK".
#pragma once

#include <QString>

class QWidget;

namespace velorin {

// Shows text modally over eltern (when it is visible, else on its own). Without a graphical
// application, e.g. in a start that only asks another instance to quit, the text goes to stderr.
void Melden(QWidget* eltern, const QString& text);

} // namespace velorin
