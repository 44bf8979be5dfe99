// The drawing area of the calculator window, which shows the triangle bitmap.
#pragma once

#include <QImage>
#include <QWidget>

#include <functional>

namespace velorin {

// Shows its bitmap at its top left corner on white; the bitmap is redrawn from outside on every
// size change and whenever the screen's pixel ratio changes, so that it stays as sharp as text.
class TBildflaeche : public QWidget {
public:
    explicit TBildflaeche(QWidget* parent);

    QImage& Bild() { return FBild; }
    const QImage& Bild() const { return FBild; }
    // An empty picture (0 x 0 pixels).
    void Leeren();

    std::function<void()> OnResize;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QImage FBild;
};

} // namespace velorin
