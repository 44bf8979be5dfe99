#include "window/Bildflaeche.h"

#include <QPaintEvent>
#include <QPainter>

namespace velorin {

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
