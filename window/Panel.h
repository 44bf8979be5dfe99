// A panel of the calculator window, with a caption strip along its top edge.
#pragma once

#include <QFrame>

class QLabel;

namespace velorin {

// A panel whose caption, if any, is shown as a strip along its top edge.
class TPanel : public QFrame {
public:
    explicit TPanel(const QString& name, const QString& caption, QWidget* parent);

    // Height of the caption strip; 0 for a panel without caption.
    int CaptionHoehe() const;
    QLabel* CaptionLabel() const { return FCaption; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QLabel* FCaption = nullptr;
};

} // namespace velorin
