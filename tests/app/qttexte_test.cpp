// Qt's own texts come up in German: the line field's context menu, the colour chooser and the
// message-box buttons, although the tests run in the C locale.
#include "app/velorin/QtTexte.h"

#include <QApplication>
#include <QColorDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QtTest>

#include <memory>

namespace {

// What the user reads, without the access-key marks.
QString Lesbar(QString text) {
    // Qt marks access keys with '&', so dropping every '&' lets "&Rückgängig" compare equal to the
    // plain expected text.
    return text.remove(QLatin1Char('&'));
}

// findChildren searches recursively, so labels and buttons nested inside layouts and sub-widgets
// are collected too, in the order Qt returns them.
template <typename T> QStringList Texte(const QWidget& w) {
    QStringList texte;
    for (const T* kind : w.findChildren<T*>())
        texte << Lesbar(kind->text());
    return texte;
}

QStringList KontextmenueTexte() {
    QLineEdit feld(QStringLiteral("120,5"));
    // createStandardContextMenu hands the caller a menu without a parent; the unique_ptr deletes
    // it when the function returns. Separators carry no text and are skipped.
    const std::unique_ptr<QMenu> menue(feld.createStandardContextMenu());
    QStringList texte;
    for (const QAction* a : menue->actions())
        if (!a->isSeparator()) texte << Lesbar(a->text());
    return texte;
}

QStringList FarbauswahlTexte() {
    QColorDialog dialog;
    // Forces Qt's own widget dialog, whose labels and buttons findChildren can reach.
    dialog.setOption(QColorDialog::DontUseNativeDialog);
    return Texte<QLabel>(dialog) + Texte<QPushButton>(dialog);
}

QStringList MeldungsTexte() {
    QMessageBox box(QMessageBox::Question, QStringLiteral("Velorin"), QStringLiteral("Frage"),
                    QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    return Texte<QPushButton>(box);
}

} // namespace

class TQtTexteTest : public QObject {
    Q_OBJECT

private slots:
    // The German translations must be installed once, before any row builds its widgets; if
    // installing fails, every later row would be meaningless, so the test stops here.
    void initTestCase() { QVERIFY(velorin::QtTexteDeutsch(*qApp)); }

    void deutsch_data() {
        // quelle picks the widget source in deutsch(): 0 the line field's menu, 1 the colour
        // chooser, any other value the message box.
        QTest::addColumn<int>("quelle");
        QTest::addColumn<QStringList>("erwartet");
        QTest::newRow("context menu of a line field")
            << 0 << QStringList{"Rückgängig\tStrg+Z",     "Wiederherstellen\tStrg+Y",
                                "Ausschneiden\tStrg+X",   "Kopieren\tStrg+C",
                                "Einfügen\tStrg+V",       "Löschen",
                                "Alles auswählen\tStrg+A"};
        QTest::newRow("colour chooser")
            << 1
            << QStringList{"Grundfarben", "Benutzerdefinierte Farben",
                           "Farbe vom Bildschirm wählen",
                           "Zu benutzerdefinierten Farben hinzufügen", "Abbrechen"};
        QTest::newRow("message box buttons") << 2 << QStringList{"Ja", "Nein", "Abbrechen"};
    }

    void deutsch() {
        QFETCH(int, quelle);
        QFETCH(QStringList, erwartet);
        const QStringList texte = quelle == 0   ? KontextmenueTexte()
                                  : quelle == 1 ? FarbauswahlTexte()
                                                : MeldungsTexte();
        // Each expected text need only occur somewhere in the list; extra texts and their order do
        // not matter. A failure names the missing text and lists everything found, joined by " |
        // ".
        for (const QString& e : erwartet)
            QVERIFY2(texte.contains(e), qPrintable(e + QStringLiteral(" fehlt in: ") +
                                                   texte.join(QStringLiteral(" | "))));
    }
};

QTEST_MAIN(TQtTexteTest)
#include "qttexte_test.moc"
