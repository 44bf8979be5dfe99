#include "dialogs/Meldung.h"

#include <QApplication>
#include <QMessageBox>

namespace velorin {

void Melden(QWidget* eltern, const QString& text) {
    if (qobject_cast<QApplication*>(QCoreApplication::instance()) == nullptr) {
        qWarning("%s", qUtf8Printable(text));
        return;
    }
    // The application's title: its display name, which is its name unless set otherwise.
    QString titel = QGuiApplication::applicationDisplayName();
    if (titel.isEmpty()) titel = QStringLiteral("Velorin");
    QMessageBox box(QMessageBox::Warning, titel, text, QMessageBox::Ok,
                    eltern != nullptr && eltern->isVisible() ? eltern : nullptr);
    box.exec();
}

} // namespace velorin
