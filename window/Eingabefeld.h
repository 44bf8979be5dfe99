// The entry field of the calculator window: coloured by its status, and honest about values
// wider than itself.
#pragma once

#include <QColor>
#include <QLineEdit>

namespace velorin {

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

} // namespace velorin
