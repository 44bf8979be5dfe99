// The small controls of the calculator window: a panel with a caption strip, the entry field in
// the colour of its status and the drawing area that shows the triangle bitmap.
#pragma once

#include <QColor>
#include <QFrame>
#include <QImage>
#include <QLineEdit>
#include <QWidget>

#include <functional>

class QLabel;

namespace velorin {

// A panel whose caption, if any, is shown as a strip along its top edge.
class TPanel : public QFrame {
public:
    explicit TPanel(const QString& name, const QString& caption, QWidget* parent);

    // Height of the caption strip; 0 for a panel without caption.
    int CaptionHoehe() const;
    QLabel* CaptionLabel() const { return FCaption; }

    // Called after every size change, to place the children anchored to the right or bottom.
    std::function<void()> OnResize;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QLabel* FCaption = nullptr;
};

// An entry field. Its background has the colour of its status, whatever design the application
// wears: a design may hand the field an old palette when it replaces the style, so the field
// puts its own colours back on every palette or style change.
//
// A text wider than the field is never shown cut to another number: without the focus the
// field shows the text's start followed by "…", with the focus a "…" marks each side where the
// text goes on. The text itself stays whole.
class TFeld : public QLineEdit {
public:
    explicit TFeld(QWidget* parent);

    // The background colour; the text is black or white, whichever reads on it.
    void StatusFarbeSetzen(const QColor& hintergrund);

    // The text is wider than the field can show.
    bool Gekuerzt() const;
    // What the field shows while it does not have the focus.
    QString AngezeigterText() const;

protected:
    void changeEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void FarbenAnwenden();
    // Where the text is drawn, as QLineEdit lays it out.
    QRect Textzeile() const;
    void MarkenMalen(const QRect& zeile, const QRect& textRechteck);

    QColor FHintergrund;
};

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
