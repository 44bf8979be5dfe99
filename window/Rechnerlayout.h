// The controls of the calculator window at their places in the design (pixels at 96 dots per
// inch): panels, the sixteen entry fields with their labels, hints and tags, the five unit
// lists, the drawing area, the two buttons and the status bar, in tab order.
#pragma once

#include "core/Typen.h"

#include <QSize>

#include <array>

class QComboBox;
class QMainWindow;
class QMenuBar;
class QPushButton;
class QStatusBar;
class QWidget;

namespace velorin {

class TBildflaeche;
class TFeld;
class TPanel;

// The window's size in the design, and the smallest it may take.
inline constexpr QSize DesignGroesse(749, 607);
inline constexpr QSize MindestGroesse(130, 580);

// What the controls carry: the hint, whose long part the status bar shows, and the tag, which
// names a field (its ordinal), a unit list (0 to 4) or a menu entry's design or page.
inline constexpr char HintProperty[] = "Hint";
inline constexpr char TagProperty[] = "tag";

struct TRechnerElemente {
    QMenuBar* suiMainMenu1 = nullptr;
    QWidget* suiFrmNavolet = nullptr;
    TPanel* suiPnlEingabe = nullptr;
    TPanel* suiPnlGraphik = nullptr;
    TPanel* suiPnlButtons = nullptr;
    TBildflaeche* Image = nullptr;
    QPushButton* btnZurueckSetzen = nullptr;
    QPushButton* btnBeenden = nullptr;
    QStatusBar* StatusBar1 = nullptr;
    std::array<TFeld*, FeldAnzahl> FFelder{};
    std::array<QComboBox*, 5> FListen{};
};

// Builds the controls into fenster, after giving the whole application the window's font. The
// menu bar is left empty, and no signal is connected: commands and events are the window's.
TRechnerElemente RechnerfensterAufbauen(QMainWindow& fenster);

// Places the three panels in the window's frame, the anchored buttons and the drawing area in
// them; called on every size change of the frame.
void RechnerfensterAnordnen(const TRechnerElemente& e);

} // namespace velorin
