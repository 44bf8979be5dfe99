/*
 * Builds a raised, styled frame that, when it is given a caption, owns a bold label in the
 * highlight colours. On every resize the label is stretched across the top edge at a fixed 20
 * pixels, the height CaptionHoehe reports so that content can start below it.
 */
#include "window/Panel.h"

#include <QLabel>
#include <QResizeEvent>

namespace velorin {

namespace {

constexpr int CaptionStreifen = 20;

} // namespace

TPanel::TPanel(const QString& name, const QString& caption, QWidget* parent) : QFrame(parent) {
    setObjectName(name);
    setFrameShape(QFrame::StyledPanel);
    setFrameShadow(QFrame::Raised);
    // An empty caption leaves FCaption null, so CaptionHoehe gives 0 and resizeEvent places
    // nothing.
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
}

} // namespace velorin
