#include "window/Eingabefeld.h"

#include <QEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFrame>

namespace velorin {

namespace {

// QLineEdit keeps this many pixels free left and right of its text.
constexpr int TextRand = 2;

const QString& Fortsetzung() {
    static const QString marke(QChar(0x2026));
    return marke;
}

// The line a text of this font takes in zeile, placed as QLineEdit places it.
QRect TextRechteck(const QRect& zeile, const QFontMetrics& fm) {
    const int oben = zeile.y() + (zeile.height() - fm.height() + 1) / 2;
    return QRect(zeile.x(), oben, zeile.width(), fm.height());
}

} // namespace

TFeld::TFeld(QWidget* parent) : QLineEdit(parent) {}

void TFeld::StatusFarbeSetzen(const QColor& hintergrund) {
    FHintergrund = hintergrund;
    FarbenAnwenden();
}

void TFeld::FarbenAnwenden() {
    if (!FHintergrund.isValid()) return;
    // Text stays readable on whatever colour the user chose.
    const QColor schrift = FHintergrund.lightness() < 110 ? QColor(Qt::white) : QColor(Qt::black);
    QPalette p = palette();
    bool gleich = true;
    for (const QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        gleich = gleich && p.color(g, QPalette::Base) == FHintergrund &&
                 p.color(g, QPalette::Text) == schrift;
    if (gleich) return;
    p.setColor(QPalette::Base, FHintergrund);
    p.setColor(QPalette::Text, schrift);
    setPalette(p);
}

void TFeld::changeEvent(QEvent* event) {
    QLineEdit::changeEvent(event);
    // A style sheet puts back the palette it found when it polished the field, and a new
    // application palette may come with a design: the status colour wins over both.
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::StyleChange)
        FarbenAnwenden();
}

QRect TFeld::Textzeile() const {
    QStyleOptionFrame option;
    initStyleOption(&option);
    const QRect inhalt = style()
                             ->subElementRect(QStyle::SE_LineEditContents, &option, this)
                             .marginsRemoved(textMargins());
    return inhalt.adjusted(TextRand, 0, -TextRand, 0);
}

bool TFeld::Gekuerzt() const {
    return !text().isEmpty() && fontMetrics().horizontalAdvance(text()) > Textzeile().width();
}

QString TFeld::AngezeigterText() const {
    if (!Gekuerzt()) return text();
    return fontMetrics().elidedText(text(), Qt::ElideRight, Textzeile().width());
}

void TFeld::paintEvent(QPaintEvent* event) {
    if (!Gekuerzt()) {
        QLineEdit::paintEvent(event);
        return;
    }
    const QRect zeile = Textzeile();
    const QRect textRechteck = TextRechteck(zeile, fontMetrics());
    if (hasFocus()) {
        QLineEdit::paintEvent(event);
        MarkenMalen(zeile, textRechteck);
        return;
    }
    QPainter p(this);
    QStyleOptionFrame option;
    initStyleOption(&option);
    style()->drawPrimitive(QStyle::PE_PanelLineEdit, &option, &p, this);
    p.setClipRect(zeile);
    p.setPen(palette().color(QPalette::Text));
    p.drawText(textRechteck, static_cast<int>(alignment() & Qt::AlignHorizontal_Mask),
               AngezeigterText());
}

void TFeld::MarkenMalen(const QRect& zeile, const QRect& textRechteck) {
    // The field scrolls with the caret. Each side where the text goes on gets the mark, covering
    // whole characters, so that no cut digit stands beside it; a side where the caret is keeps
    // its text visible instead.
    const QString t = text();
    const int n = static_cast<int>(t.size());
    const int y = textRechteck.center().y();
    int links = zeile.left();
    int rechts = zeile.right();
    const int erste = cursorPositionAt(QPoint(links, y));
    const bool vorn = erste > 0;
    const bool hinten = cursorPositionAt(QPoint(rechts, y)) < n;
    if ((!vorn && !hinten) || cursorPositionAt(QPoint(rechts, y)) == erste) return;
    // Where the text starts: the nearest caret position turns from k - 1 to k halfway between
    // the two.
    while (rechts - links > 1) {
        const int mitte = (links + rechts) / 2;
        (cursorPositionAt(QPoint(mitte, y)) > erste ? rechts : links) = mitte;
    }
    const int k = cursorPositionAt(QPoint(rechts, y));
    const QFontMetricsF fm(font());
    const auto vorlauf = [&](int i) { return fm.horizontalAdvance(t.left(i)); };
    const qreal start = rechts - (vorlauf(k - 1) + vorlauf(k)) / 2;
    const auto grenze = [&](int i) { return start + vorlauf(i); };
    const qreal breite = fm.horizontalAdvance(Fortsetzung()) + 1;
    const int caret = cursorPosition();

    QPainter p(this);
    p.setClipRect(zeile.adjusted(-TextRand, 0, TextRand, 0));
    p.setPen(palette().color(QPalette::Text));
    const auto marke = [&](qreal von, qreal bis, Qt::Alignment seite) {
        const QRectF feld(QPointF(von, textRechteck.top()),
                          QPointF(bis, textRechteck.bottom() + 1));
        p.fillRect(feld, palette().color(QPalette::Base));
        p.drawText(feld, static_cast<int>(seite | Qt::AlignVCenter), Fortsetzung());
    };
    if (vorn) {
        int bis = 0;
        while (bis < n && grenze(bis) < zeile.left() + breite)
            ++bis;
        if (caret >= bis) marke(zeile.left() - TextRand, grenze(bis), Qt::AlignLeft);
    }
    if (hinten) {
        int ab = n;
        while (ab > 0 && grenze(ab) > zeile.right() + 1 - breite)
            --ab;
        if (caret <= ab) marke(grenze(ab), zeile.right() + 1 + TextRand, Qt::AlignRight);
    }
}

} // namespace velorin
