#include "Bedienelemente.h"

#include <QLabel>
#include <QPainter>
#include <QResizeEvent>

namespace velorin {

namespace {
constexpr int CaptionStreifen = 20;
}

TPanel::TPanel(const QString& name, const QString& caption, QWidget* parent) : QFrame(parent) {
    setObjectName(name);
    setFrameShape(QFrame::StyledPanel);
    setFrameShadow(QFrame::Raised);
    if (!caption.isEmpty()) {
        FCaption = new QLabel(caption, this);
        FCaption->setObjectName(name + QStringLiteral("Caption"));
        FCaption->setAutoFillBackground(true);
        FCaption->setBackgroundRole(QPalette::Highlight);
        FCaption->setForegroundRole(QPalette::HighlightedText);
        FCaption->setContentsMargins(6, 0, 6, 0);
        QFont f = FCaption->font();
        f.setBold(true);
        FCaption->setFont(f);
        FCaption->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    }
}

int TPanel::CaptionHoehe() const {
    return FCaption ? CaptionStreifen : 0;
}

void TPanel::resizeEvent(QResizeEvent* event) {
    QFrame::resizeEvent(event);
    if (FCaption) FCaption->setGeometry(0, 0, width(), CaptionStreifen);
    if (OnResize) OnResize();
}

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

TBildflaeche::TBildflaeche(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("Image"));
    // The whole area is painted here, every time.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMinimumSize(200, 200);
}

void TBildflaeche::Leeren() {
    FBild = QImage();
    update();
}

void TBildflaeche::paintEvent(QPaintEvent* event) {
    // On a screen of another density the picture is drawn anew for it.
    if (!FBild.isNull() && FBild.devicePixelRatio() != devicePixelRatioF() && OnResize) OnResize();
    QPainter p(this);
    p.fillRect(event->rect(), Qt::white);
    if (!FBild.isNull()) p.drawImage(0, 0, FBild);
}

void TBildflaeche::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (OnResize) OnResize();
}

} // namespace velorin
