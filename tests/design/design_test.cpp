// The designs applied to the application: each menu item's style and theme, "Default" from the
// program folder, the plain look for a theme file that cannot be read, field colours that stay,
// and the colours-and-lines dialog in the design in force.
#include "design/Design.h"
#include "design/SkinWerte.h"
#include "dialogs/FarbenUndLinien.h"
#include "tests/support/Umgebung.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMenuBar>
#include <QStyle>
#include <QStyleFactory>
#include <QTemporaryDir>
#include <QToolButton>
#include <QVBoxLayout>
#include <QtTest>

#include <memory>
#include <set>

using namespace velorin;

namespace {

// The toolkit style inside: a style sheet wraps the design's style, which wraps the toolkit's.
QString BasisStil(QStyle* stil = QApplication::style()) {
    // Follows direct QStyle children inward until one has none, and lower-cases its name for
    // comparison with "fusion" or "windows".
    while (auto* innen = stil->findChild<QStyle*>(QString(), Qt::FindDirectChildrenOnly))
        stil = innen;
    return stil->name().toLower();
}

QColor Farbe(TRgb f) {
    return QColor(f.R, f.G, f.B);
}

// A theme path set before each choice, so a test can see whether SkinWaehlen keeps or replaces
// ThemeFile.
const char* const Ort = "/nirgends/Programm/MP10.ssk";

bool Schreiben(const QString& pfad, const QByteArray& inhalt) {
    QFile datei(pfad);
    // True only if the file opens and every byte is written.
    return datei.open(QIODevice::WriteOnly) && datei.write(inhalt) == inhalt.size();
}

// Fields coloured the way the main window colours them: their own palette, Base and Text.
struct TFelder {
    QWidget Fenster;
    QLineEdit* Eingegeben = new QLineEdit;
    QLineEdit* Gesperrt = new QLineEdit;

    // Each field overrides only Base and Text; Window stays inherited, which jederMenuepunkt
    // checks against the design colour.
    TFelder() {
        auto* spalte = new QVBoxLayout(&Fenster);
        for (auto [feld, farbe] :
             {std::pair{Eingegeben, QColor(0, 255, 0)}, std::pair{Gesperrt, QColor(0, 0, 255)}}) {
            QPalette palette = feld->palette();
            palette.setColor(QPalette::Base, farbe);
            palette.setColor(QPalette::Text, Qt::black);
            feld->setPalette(palette);
            // The fixed size gives Mitte a pixel well inside the frame.
            feld->setFixedSize(80, 24);
            spalte->addWidget(feld);
        }
        Gesperrt->setEnabled(false);
    }

    static QColor Mitte(QLineEdit* feld) {
        // Grabs what is painted, so a style sheet that overrode the field palette would show here,
        // although palette() still reports the colour that was set.
        const QImage bild = feld->grab().toImage();
        return bild.pixelColor(bild.width() / 2, bild.height() / 2);
    }
};

} // namespace

class DesignTest : public QObject {
    Q_OBJECT

private slots:
    void jederMenuepunkt_data();
    void jederMenuepunkt();
    void unbekannterTag();
    void defaultNachAnderemDesign();
    void unlesbareThemeDatei_data();
    void unlesbareThemeDatei();
    void eigeneThemeDatei();
    void dialogImDesign();
    void menueleisteMitMehrSymbol();
};

// Tags are the menu items 0 to 5; basis is the toolkit style expected innermost.
void DesignTest::jederMenuepunkt_data() {
    QTest::addColumn<int>("tag");
    QTest::addColumn<int>("stil");
    QTest::addColumn<QString>("basis");
    QTest::newRow("MacOS") << 0 << int(TUIStyle::MacOS) << "fusion";
    QTest::newRow("WinXP") << 1 << int(TUIStyle::WinXP) << "windows";
    QTest::newRow("DeepBlue") << 2 << int(TUIStyle::DeepBlue) << "fusion";
    QTest::newRow("Protein") << 3 << int(TUIStyle::Protein) << "fusion";
    QTest::newRow("BlueGrass") << 4 << int(TUIStyle::BlueGlass) << "fusion";
    QTest::newRow("Default") << 5 << int(TUIStyle::FromThemeFile) << "fusion";
}

void DesignTest::jederMenuepunkt() {
    QFETCH(int, tag);
    QFETCH(int, stil);
    QFETCH(QString, basis);
    // Static, so it spans all data rows: each design needs a window colour that no earlier row has
    // used.
    static std::set<QRgb> fensterFarben;

    TFelder felder;
    // Shown before the design is chosen, so the design must reach widgets already on screen.
    felder.Fenster.show();
    QVERIFY(QTest::qWaitForWindowExposed(&felder.Fenster));

    TTheme theme{Ort, TUIStyle::FromThemeFile};
    QVERIFY(SkinWaehlen(tag, theme));
    QCOMPARE(int(theme.UIStyle), stil);
    // Only "Default", tag 5, rewrites ThemeFile, to the bare file name; the other items keep the
    // path given.
    QCOMPARE(QString::fromStdString(theme.ThemeFile),
             tag == 5 ? QStringLiteral("MP10.ssk") : QString::fromLatin1(Ort));
    QVERIFY(AktuellesDesign() == theme);
    QCOMPARE(BasisStil(), basis);

    const auto werte = tag == 5 ? SkinDateiLesen("Fenster=#E9E4DA") // the shipped theme's
                                : EingebauteSkin(static_cast<TUIStyle>(stil));
    QVERIFY(werte.has_value());
    QCOMPARE(SkinFarbe(), Farbe(werte->Fenster));
    QCOMPARE(QApplication::palette().color(QPalette::Window), SkinFarbe());
    QVERIFY(!qApp->styleSheet().isEmpty());
    QVERIFY2(fensterFarben.insert(SkinFarbe().rgb()).second, "two designs share their colour");

    // The fields keep the colours of their status, entered and disabled alike.
    QCOMPARE(TFelder::Mitte(felder.Eingegeben), QColor(0, 255, 0));
    QCOMPARE(TFelder::Mitte(felder.Gesperrt), QColor(0, 0, 255));
    QCOMPARE(felder.Eingegeben->palette().color(QPalette::Window), SkinFarbe());
}

void DesignTest::unbekannterTag() {
    TTheme theme{Ort, TUIStyle::MacOS};
    // Design 1 gives a known state; every unknown tag must return false and leave theme, current
    // design and colour as they were.
    QVERIFY(SkinWaehlen(1, theme));
    const TTheme vorher = theme;
    const QColor farbe = SkinFarbe();
    for (int tag : {-1, 6, 99}) {
        QVERIFY(!SkinWaehlen(tag, theme));
        QVERIFY(theme == vorher);
        QVERIFY(AktuellesDesign() == vorher);
        QCOMPARE(SkinFarbe(), farbe);
    }
}

void DesignTest::defaultNachAnderemDesign() {
    // The working folder holds another MP10.ssk; "Default" must not take it.
    QTemporaryDir arbeit;
    QVERIFY(arbeit.isValid());
    QVERIFY(Schreiben(arbeit.filePath(QStringLiteral("MP10.ssk")), "Fenster = #FF0000\n"));
    const QString vorher = QDir::currentPath();
    QVERIFY(QDir::setCurrent(arbeit.path()));

    // The working folder now holds a red MP10.ssk; the program folder's file, applied by absolute
    // path, gives the reference colour.
    TTheme theme{QCoreApplication::applicationDirPath().toStdString() + "/MP10.ssk",
                 TUIStyle::FromThemeFile};
    QVERIFY(DesignAnwenden(theme));
    const QColor mp10 = SkinFarbe();
    // WinXP comes in between, so the Default result cannot be left over from the first apply.
    QVERIFY(SkinWaehlen(1, theme));
    QCOMPARE(BasisStil(), QStringLiteral("windows"));
    QVERIFY(SkinWaehlen(5, theme));
    // The working folder is restored before the comparisons.
    QDir::setCurrent(vorher);

    QCOMPARE(int(theme.UIStyle), int(TUIStyle::FromThemeFile));
    QCOMPARE(QString::fromStdString(theme.ThemeFile), QStringLiteral("MP10.ssk"));
    QCOMPARE(BasisStil(), QStringLiteral("fusion"));
    QCOMPARE(SkinFarbe(), mp10);
    // This is the shipped theme's colour, the same value SkinDateiLesen gives in jederMenuepunkt.
    QCOMPARE(SkinFarbe(), QColor(0xE9, 0xE4, 0xDA));
}

void DesignTest::unlesbareThemeDatei_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("inhalt"); // null: nothing is created
    QTest::newRow("fehlt") << "MP10.ssk" << QByteArray();
    // A folder bearing the theme's name, with no file written.
    QTest::newRow("Ordner") << "Ordner.ssk" << QByteArray();
    QTest::newRow("leer") << "leer.ssk" << QByteArray("");
    QTest::newRow("Binaerdaten") << "binaer.ssk" << QByteArray("\x89PNG\r\n\x1a\n\0\0\xff", 11);
    // A valid first line followed by MaxSkinDateiGroesse semicolons: only the size goes beyond the
    // limit.
    QTest::newRow("zu gross") << "gross.ssk"
                              << (QByteArray("Fenster=#FF0000\n") +
                                  QByteArray(static_cast<int>(MaxSkinDateiGroesse), ';'));
    QTest::newRow("leerer Name") << "" << QByteArray();
}

void DesignTest::unlesbareThemeDatei() {
    QFETCH(QString, name);
    QFETCH(QByteArray, inhalt);
    QTemporaryDir ordner;
    QVERIFY(ordner.isValid());
    if (name == QLatin1String("Ordner.ssk")) QVERIFY(QDir(ordner.path()).mkdir(name));
    if (!inhalt.isNull()) QVERIFY(Schreiben(ordner.filePath(name), inhalt));

    TTheme theme{Ort, TUIStyle::DeepBlue};
    // DeepBlue is applied first, so the failure has a styled look to replace.
    QVERIFY(SkinWaehlen(2, theme));
    theme = TTheme{name.isEmpty() ? std::string() : name.toStdString(), TUIStyle::FromThemeFile};
    // The second argument is the folder relative names are read from, here the temporary one
    // holding each row's entry.
    QVERIFY(!DesignAnwenden(theme, ordner.path()));

    // The plain look, silently.
    QVERIFY(QApplication::activeModalWidget() == nullptr);
    // The theme that failed is still recorded as the current design.
    QVERIFY(AktuellesDesign() == theme);
    QCOMPARE(BasisStil(), QStringLiteral("fusion"));
    QVERIFY(qApp->styleSheet().isEmpty());
    // QStyleFactory::create returns a new style that the caller owns; its standard palette gives
    // the plain window colour.
    std::unique_ptr<QStyle> fusion(QStyleFactory::create(QStringLiteral("Fusion")));
    QCOMPARE(SkinFarbe(), fusion->standardPalette().color(QPalette::Window));
}

void DesignTest::eigeneThemeDatei() {
    QTemporaryDir ordner;
    QVERIFY(ordner.isValid());
    // Basisstil chooses the toolkit style; the MenueLeiste colour goes into the style sheet.
    QVERIFY(Schreiben(ordner.filePath(QStringLiteral("Eigen.ssk")),
                      "Basisstil = Windows\nFenster = #102030\nMenueLeiste = #405060\n"));
    // An absolute name is read where it is, whatever the program folder.
    const TTheme theme{ordner.filePath(QStringLiteral("Eigen.ssk")).toStdString(),
                       TUIStyle::FromThemeFile};
    QVERIFY(DesignAnwenden(theme, QStringLiteral("/nirgends")));
    QCOMPARE(SkinFarbe(), QColor(0x10, 0x20, 0x30));
    QCOMPARE(BasisStil(), QStringLiteral("windows"));
    QVERIFY(qApp->styleSheet().contains(QStringLiteral("#405060")));
}

void DesignTest::dialogImDesign() {
    TTheme theme{Ort, TUIStyle::FromThemeFile};
    QVERIFY(SkinWaehlen(1, theme)); // WinXP, then "Farben und Linien"
    QString stil;
    QColor fenster;
    // Reads the style and window colour of the next modal window; the hook leaves it open, so it
    // ends without OK and ShowFuLForm returns false.
    test::NaechstesModal([&](QWidget* dialog) {
        stil = BasisStil(dialog->style());
        fenster = dialog->palette().color(QPalette::Window);
    });
    TDarstellung werte;
    QVERIFY(!ShowFuLForm(werte, nullptr));
    QCOMPARE(stil, QStringLiteral("windows"));
    // This is the window colour expected of design 1, so the dialog takes on the design in force.
    QCOMPARE(fenster, QColor(0xEC, 0xE9, 0xD8));
}

void DesignTest::menueleisteMitMehrSymbol() {
    // A menu bar too narrow for its menus shows the chevron of its extension button.
    for (int tag : {1, 5}) {
        TTheme theme{Ort, TUIStyle::FromThemeFile};
        QVERIFY(SkinWaehlen(tag, theme));
        QMenuBar leiste;
        for (const char* titel : {"Datei", "Ansicht", "Hilfe"})
            leiste.addMenu(QString::fromLatin1(titel));
        // 40 pixels cannot hold three menus, so QMenuBar shows its extension button, which
        // findChild finds.
        leiste.resize(40, leiste.sizeHint().height());
        leiste.show();
        QVERIFY(QTest::qWaitForWindowExposed(&leiste));
        auto* mehr = leiste.findChild<QToolButton*>();
        QVERIFY(mehr != nullptr && mehr->isVisible());
        // The icon, rendered at 16 by 16, needs more than 10 pixels with alpha above 128; an empty
        // icon gives 0.
        const QImage bild = mehr->icon().pixmap(16, 16).toImage();
        int gezeichnet = 0;
        for (int y = 0; y < bild.height(); ++y)
            for (int x = 0; x < bild.width(); ++x)
                gezeichnet += qAlpha(bild.pixel(x, y)) > 128;
        QVERIFY2(gezeichnet > 10, "the chevron is missing");
    }
}

int main(int argc, char** argv) {
    // The German default locale is set before the application and any widget exist.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    QApplication app(argc, argv);
    DesignTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "design_test.moc"
