/*
 * Puts a design into force for the whole application. DesignAnwenden takes skin values from a
 * built-in set or from a theme file parsed by SkinDateiLesen. Anwenden turns them into a base
 * style wrapped in TDesignStil, a palette from PaletteAus and a style sheet from SkinStyleSheet;
 * without skin values it uses the base style's own palette and an empty style sheet. The theme
 * last applied lives in a function-local static, which AktuellesDesign copies out.
 */
#include "design/Design.h"

#include "design/SkinWerte.h"

#include <QApplication>
#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QIconEngine>
#include <QPainter>
#include <QPalette>
#include <QProxyStyle>
#include <QStyle>
#include <QStyleFactory>

#include <optional>
#include <string_view>

namespace velorin {

namespace {

// A function-local static, created on first use and overwritten only by DesignAnwenden.
TTheme& Aktuell() {
    static TTheme theme;
    return theme;
}

QColor Farbe(TRgb f) {
    return QColor(f.R, f.G, f.B);
}

// anteil 0 gives a and 1 gives b. Example: channels 0 and 255 at 0.5 give qRound(127.5) = 128.
QColor Mischung(TRgb a, TRgb b, double anteil) {
    const auto kanal = [anteil](int x, int y) { return qRound(x + (y - x) * anteil); };
    return QColor(kanal(a.R, b.R), kanal(a.G, b.G), kanal(a.B, b.B));
}

QPalette PaletteAus(const TSkinWerte& w) {
    // Light, mid, dark and shadow follow from the button and window colours.
    QPalette p(Farbe(w.Knopf), Farbe(w.Fenster));
    p.setColor(QPalette::WindowText, Farbe(w.FensterText));
    p.setColor(QPalette::Base, Farbe(w.Basis));
    p.setColor(QPalette::AlternateBase, Farbe(w.BasisWechsel));
    p.setColor(QPalette::Text, Farbe(w.Text));
    p.setColor(QPalette::ButtonText, Farbe(w.KnopfText));
    p.setColor(QPalette::Highlight, Farbe(w.Auswahl));
    p.setColor(QPalette::HighlightedText, Farbe(w.AuswahlText));
    p.setColor(QPalette::ToolTipBase, Farbe(w.Menue));
    p.setColor(QPalette::ToolTipText, Farbe(w.MenueText));
    p.setColor(QPalette::Link, Farbe(w.Auswahl));
    p.setColor(QPalette::LinkVisited, Mischung(w.Auswahl, w.Text, 0.4));
    p.setColor(QPalette::PlaceholderText, Mischung(w.Text, w.Basis, 0.5));
    // Disabled text colours are moved 55% toward their background so they read as faded.
    p.setColor(QPalette::Disabled, QPalette::WindowText, Mischung(w.FensterText, w.Fenster, 0.55));
    p.setColor(QPalette::Disabled, QPalette::Text, Mischung(w.Text, w.Basis, 0.55));
    p.setColor(QPalette::Disabled, QPalette::ButtonText, Mischung(w.KnopfText, w.Knopf, 0.55));
    p.setColor(QPalette::Disabled, QPalette::Highlight, Mischung(w.Auswahl, w.Fenster, 0.5));
    return p;
}

// Returns nullopt for an empty path, a path that is not a regular file or a file that will not
// open; otherwise the result of SkinDateiLesen, which also rejects an oversized text.
std::optional<TSkinWerte> ThemeDateiLesen(const QString& pfad) {
    // Only a regular file: a pipe or device would block the start.
    if (pfad.isEmpty() || !QFileInfo(pfad).isFile()) return std::nullopt;
    QFile datei(pfad);
    if (!datei.open(QIODevice::ReadOnly)) return std::nullopt;
    // One byte more than allowed, so that an oversized file is recognised as such.
    const QByteArray text = datei.read(static_cast<qint64>(MaxSkinDateiGroesse) + 1);
    return SkinDateiLesen(
        std::string_view(text.constData(), static_cast<std::size_t>(text.size())));
}

// The chevron of a tool or menu bar that has run out of room, drawn when it is first shown.
class TMehrSymbol : public QIconEngine {
public:
    explicit TMehrSymbol(bool senkrecht) : FSenkrecht(senkrecht) {}

    // The pen uses the palette's button text colour, or its disabled variant for a disabled icon,
    // with a width of an eighth of the rect but at least 1. Two open chevrons are drawn around the
    // centre, turned 90 degrees for the vertical button. Example: a 16×16 rect gives s = 3.2,
    // chevrons at x -3.2 and 1.28, each reaching 4.48 above and below the centre.
    void paint(QPainter* p, const QRect& rect, QIcon::Mode mode, QIcon::State) override {
        const QPalette::ColorGroup gruppe =
            mode == QIcon::Disabled ? QPalette::Disabled : QPalette::Active;
        p->save();
        p->setRenderHint(QPainter::Antialiasing);
        p->setPen(QPen(QGuiApplication::palette().color(gruppe, QPalette::ButtonText),
                       qMax(1.0, rect.width() / 8.0)));
        p->translate(rect.center());
        const double s = qMin(rect.width(), rect.height()) / 5.0;
        if (FSenkrecht) p->rotate(90);
        for (const double x : {-s, s * 0.4}) {
            const QPointF linie[] = {
                {x - s * 0.7, -s * 1.4}, {x + s * 0.7, 0}, {x - s * 0.7, s * 1.4}};
            p->drawPolyline(linie, 3);
        }
        p->restore();
    }

    // Renders through paint onto a transparent pixmap, so both paths draw the same chevrons.
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        QPixmap bild(size);
        bild.fill(Qt::transparent);
        QPainter p(&bild);
        paint(&p, QRect(QPoint(0, 0), size), mode, state);
        return bild;
    }

    // The copy keeps the orientation, so a copied icon still points the right way.
    QIconEngine* clone() const override { return new TMehrSymbol(FSenkrecht); }

private:
    bool FSenkrecht;
};

// The toolkit style with one change: the extension button of a menu bar does not load the style's
// image files, which would make the first menu bar load every image format plugin.
class TDesignStil : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;

    QIcon standardIcon(StandardPixmap icon, const QStyleOption* option,
                       const QWidget* widget) const override {
        // Only the two extension-button icons are replaced; every other icon comes from the
        // wrapped style.
        if (icon == SP_ToolBarHorizontalExtensionButton ||
            icon == SP_ToolBarVerticalExtensionButton)
            return QIcon(new TMehrSymbol(icon == SP_ToolBarVerticalExtensionButton));
        return QProxyStyle::standardIcon(icon, option, widget);
    }
};

// No skin values: the plain look, the base style's own palette and no style sheet.
void Anwenden(const std::optional<TSkinWerte>& werte) {
    // The skin chooses between its two base styles, and no skin at all means Fusion. If the
    // requested style cannot be created, Fusion is tried instead.
    const bool windows = werte && werte->Basisstil == TBasisStil::Windows;
    QStyle* stil =
        QStyleFactory::create(windows ? QStringLiteral("Windows") : QStringLiteral("Fusion"));
    if (stil == nullptr) stil = QStyleFactory::create(QStringLiteral("Fusion"));
    // The palette is taken while stil is still the bare base style, before it is handed over to
    // the proxy.
    const QPalette palette = werte ? PaletteAus(*werte) : stil->standardPalette();
    QApplication::setStyle(new TDesignStil(stil)); // the application owns the style from here on
    QApplication::setPalette(palette);
    // An empty sheet removes the previous design's sheet, so the plain look carries no leftover
    // rules.
    qApp->setStyleSheet(werte ? QString::fromStdString(SkinStyleSheet(*werte)) : QString());
}

} // namespace

bool StilVonTag(int tag, TUIStyle& stil) {
    switch (tag) {
    case 0:
        stil = TUIStyle::MacOS;
        return true;
    case 1:
        stil = TUIStyle::WinXP;
        return true;
    case 2:
        stil = TUIStyle::DeepBlue;
        return true;
    case 3:
        stil = TUIStyle::Protein;
        return true;
    case 4:
        stil = TUIStyle::BlueGlass;
        return true;
    case 5:
        stil = TUIStyle::FromThemeFile;
        return true;
    default:
        return false;
    }
}

// An empty name gives an empty path, which ThemeDateiLesen rejects. Example: "MP10.ssk" with an
// empty programmOrdner resolves to that file inside the executable's folder.
QString ThemeDateiPfad(const std::string& themeFile, const QString& programmOrdner) {
    if (themeFile.empty()) return QString();
    const QString name = QString::fromStdString(themeFile);
    if (QDir::isAbsolutePath(name)) return name;
    const QString ordner =
        programmOrdner.isEmpty() ? QCoreApplication::applicationDirPath() : programmOrdner;
    return QDir(ordner).filePath(name);
}

// Only a theme file can fail, so built-in styles always return true. Anwenden runs in every case,
// and a failed file gives the plain look. The theme is stored as current even then.
bool DesignAnwenden(const TTheme& theme, const QString& programmOrdner) {
    std::optional<TSkinWerte> werte;
    bool gelesen = true;
    if (theme.UIStyle == TUIStyle::FromThemeFile) {
        werte = ThemeDateiLesen(ThemeDateiPfad(theme.ThemeFile, programmOrdner));
        gelesen = werte.has_value();
    } else {
        werte = EingebauteSkin(theme.UIStyle);
    }
    Anwenden(werte);
    Aktuell() = theme;
    return gelesen;
}

// Works on a copy, so theme changes only after the design is applied. The result of DesignAnwenden
// is not checked, so an unreadable default theme file still returns true with the plain look in
// force.
bool SkinWaehlen(int tag, TTheme& theme, const QString& programmOrdner) {
    TUIStyle stil = TUIStyle::FromThemeFile;
    if (!StilVonTag(tag, stil)) return false;
    TTheme neu = theme;
    neu.UIStyle = stil;
    if (stil == TUIStyle::FromThemeFile) neu.ThemeFile = StandardThemeDatei;
    DesignAnwenden(neu, programmOrdner);
    theme = neu;
    return true;
}

TTheme AktuellesDesign() {
    return Aktuell();
}

// The palette's active window colour, which is the skin's Fenster colour while a skin is in force.
QColor SkinFarbe() {
    return QApplication::palette().color(QPalette::Active, QPalette::Window);
}

} // namespace velorin
