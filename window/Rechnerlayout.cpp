/*
 * Builds the calculator window's widgets and places them. RechnerfensterAufbauen creates the menu
 * bar, central widget, three panels, both buttons, the sixteen fields with their row labels, the
 * unit lists, the drawing surface and the status bar, and collects them in a TRechnerElemente. It
 * then sets the tab order. RechnerfensterAnordnen is called later, once the central widget has a
 * size, and derives panel, button and image geometry from it. Fields are placed from the
 * FeldPlaetze table; each unit list copies the row of its field, so fields must exist before the
 * lists are built.
 */
#include "window/Rechnerlayout.h"

#include "core/Rechner.h"
#include "window/Bildflaeche.h"
#include "window/Eingabefeld.h"
#include "window/Panel.h"

#include <QApplication>
#include <QComboBox>
#include <QFontDatabase>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
#include <QPushButton>
#include <QStatusBar>

#include <algorithm>

namespace velorin {

namespace {

// Fixed design sizes in pixels; only the central widget's size varies, and RechnerfensterAnordnen
// fits the panels around these.
constexpr int MenueHoehe = 23;
constexpr int StatusHoehe = 19;
constexpr int EingabeBreite = 377;
constexpr int ButtonPanelHoehe = 66;
// Design size of the input panel, for the reset button anchored to its bottom right corner.
constexpr int EingabeDesignHoehe =
    DesignGroesse.height() - MenueHoehe - ButtonPanelHoehe - StatusHoehe;
// Design rectangles: Zuruecksetzen is in input panel coordinates, Beenden in button panel
// coordinates measured against the full design width; only the size is used at creation, the
// position is set at arrangement.
constexpr QRect ZuruecksetzenDesign(274, 433, 96, 27);
constexpr QRect BeendenDesign(661, 32, 80, 27);
constexpr int BildRand = 4;

// Row geometry of the input panel: direction column at x 211 (60 wide), magnitude column at 273
// (46 wide), unit lists at 320, labels from x 8.
constexpr int ZeilenHoehe = 21;
constexpr int RichtungX = 211;
constexpr int RichtungBreite = 60;
constexpr int BetragX = 273;
constexpr int BetragBreite = 46;
constexpr int EinheitX = 320;
constexpr int LabelX = 8;

// One entry per field: its row top Y in the input panel and the hint stored on the widget.
struct TFeldPlatz {
    TFeldNamen Feld;
    int Y;
    const char* Label; // row label, for the first field of a row
    const char* Hint;
};

// Field order is the tab order.
constexpr TFeldPlatz FeldPlaetze[FeldAnzahl] = {
    {VeR, 55,
     "Eigengeschwindigkeit (rwSK, Ve):", "|bitte Richtung der Eigengeschwindigkeit eingeben"},
    {VeG, 55, nullptr, "|bitte Betrag der Eigengeschwindigkeit eingeben"},
    {VwR, 77, "Wind (W/V):", "|bitte Richtung der Windgeschwindigkeit (Windstärke) eingeben"},
    {VwG, 77, nullptr, "|bitte Betrag der Windgeschwindigkeit eingeben"},
    {VgR, 99,
     "Grundgeschwindigkeit (rwK, Vg):", "bitte Richtung der Grundgeschwindigkeit eingeben"},
    {VgG, 99, nullptr, "|bitte Betrag der Grundgeschwindigkeit eingeben"},
    {Abt, 121, "Abtrift (a):", "|bitte Abtrift eingeben"},
    {Luv, 143, "Luvwinkel (l):", "|bitte Luvwinkel eingeben"},
    {SW, 197, "Seitenwindkomponente:", "|bitte Betrag der Seitenwindkomponente eingeben"},
    {GW, 219, "Gegenwindkomponente:", "|bitte Betrag der Gegenwindkomponente eingeben"},
    {MW, 261, "Missweisung (Var):", "|bitte Missweisung (Variation) eingeben"},
    {Dev, 283, "Fehlweisung (Dev):", "|bitte Fehlweisung (Deviation) eingeben"},
    {MwSK, 305, "missweisender Steuerkurs (mwSK):", "|bitte missweisenden Steuerkurs eingeben"},
    {KSK, 327, "Kompasssteuerkurs (KSK):", "|bitte Kompasssteuerkurs eingeben"},
    {DevU, 349,
     "Fehlweisung Umkehrkurs:", "|bitte Fehlweisung (Deviation) für Umkehrkurs eingeben"},
    {KSKU, 371, "Umkehrkurs (KSK Umkehr):", "|bitte Kompasssteuerkurs eingeben"},
};

// Indexed like EinheitFelder and the lists' tag; a null entry leaves that list without a hint
// property.
const char* const ListenHints[5] = {
    "|bitte Einheit für Eigengeschwindigkeit auswählen - angezeigter Wert wird ggf. umgerechnet",
    "|bitte Einheit für Windgeschwindigkeit auswählen - angezeigter Wert wird ggf. umgerechnet",
    "|bitte Einheit für Grundgeschwindigkeit auswählen - angezeigter Wert wird ggf. umgerechnet",
    nullptr,
    nullptr,
};

// Converts with an explicit length, so the view need not be null-terminated.
QString Text(std::string_view s) {
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

QFont Schrift() {
    QFont schrift;
    if (QFontDatabase::hasFamily(QStringLiteral("Tahoma"))) {
        schrift.setFamily(QStringLiteral("Tahoma"));
    } else {
        // The layout is made for Tahoma; the wider replacement is narrowed to its width.
        schrift.setFamily(QStringLiteral("DejaVu Sans"));
        // Stretch is a percentage of normal width: 85 narrows each glyph to 85 %.
        schrift.setStretch(85);
    }
    schrift.setPointSize(8);
    return schrift;
}

// Only the size is set here; auto-default is off so focusing the button does not make it a default
// button.
QPushButton* Knopf(const QString& titel, const char* name, const QRect& design, QWidget* eltern) {
    auto* knopf = new QPushButton(titel, eltern);
    knopf->setObjectName(QLatin1String(name));
    knopf->setAutoDefault(false);
    knopf->resize(design.size());
    return knopf;
}

// Speed fields go into the magnitude column and all others into the direction column. For example,
// VeG is placed at x 273, 46 wide, and VeR at x 211, 60 wide. A row label runs from x 8 to 2
// pixels before its field, so VeR's label is 201 wide.
void FelderAufbauen(TRechnerElemente& e, const QFont& fett) {
    for (const TFeldPlatz& platz : FeldPlaetze) {
        const TFeldNamen f = platz.Feld;
        const bool betragSpalte = FeldArt(f) == TFeldArt::Geschwindigkeit;
        auto* feld = new TFeld(e.suiPnlEingabe);
        feld->setObjectName(QStringLiteral("mmo") + Text(FeldName(f)));
        // The tag holds the TFeldNamen value, so handlers can tell the field from the widget
        // alone.
        feld->setProperty(TagProperty, static_cast<int>(f));
        feld->setProperty(HintProperty, QString::fromUtf8(platz.Hint));
        feld->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        feld->setGeometry(betragSpalte ? BetragX : RichtungX, platz.Y,
                          betragSpalte ? BetragBreite : RichtungBreite, ZeilenHoehe);
        e.FFelder[f] = feld;
        if (platz.Label) {
            auto* label = new QLabel(QString::fromUtf8(platz.Label), e.suiPnlEingabe);
            label->setObjectName(QStringLiteral("lbl") + Text(FeldName(f)));
            label->setFont(fett);
            const int rechts = (betragSpalte ? BetragX : RichtungX) - 2;
            label->setGeometry(LabelX, platz.Y, rechts - LabelX, ZeilenHoehe);
            label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        }
    }
}

// A list's tag is its index in EinheitFelder, not a field name. Its y is read from the field's
// geometry, so FelderAufbauen must run first. The SW and GW lists are one pixel wider (51 instead
// of 50).
void ListenAufbauen(TRechnerElemente& e) {
    for (int i = 0; i < static_cast<int>(EinheitFelder.size()); ++i) {
        const TFeldNamen f = EinheitFelder[static_cast<std::size_t>(i)];
        auto* liste = new QComboBox(e.suiPnlEingabe);
        liste->setObjectName(QStringLiteral("cb") + Text(FeldName(f)));
        liste->setProperty(TagProperty, i);
        if (ListenHints[i]) liste->setProperty(HintProperty, QString::fromUtf8(ListenHints[i]));
        const QRect feld = e.FFelder[f]->geometry();
        liste->setGeometry(EinheitX, feld.y(), (f == SW || f == GW) ? 51 : 50, ZeilenHoehe);
        e.FListen[static_cast<std::size_t>(i)] = liste;
    }
}

} // namespace

// The returned struct carries raw pointers; every widget is parented to the window or one of its
// panels, and Qt's parent ownership deletes them.
TRechnerElemente RechnerfensterAufbauen(QMainWindow& fenster) {
    const QFont schrift = Schrift();
    // For the whole program: a design change re-polishes every widget from the application's
    // font, and the dialogs share the window's look.
    QApplication::setFont(schrift);
    fenster.setFont(schrift);
    QFont fett = schrift;
    fett.setBold(true);

    TRechnerElemente e;
    e.suiMainMenu1 = new QMenuBar(&fenster);
    e.suiMainMenu1->setObjectName(QStringLiteral("suiMainMenu1"));
    e.suiMainMenu1->setMinimumHeight(MenueHoehe);
    fenster.setMenuBar(e.suiMainMenu1);

    e.suiFrmNavolet = new QWidget(&fenster);
    e.suiFrmNavolet->setObjectName(QStringLiteral("suiFrmNavolet"));
    fenster.setCentralWidget(e.suiFrmNavolet);

    e.suiPnlEingabe = new TPanel(QStringLiteral("suiPnlEingabe"),
                                 QStringLiteral("Ein- und Ausgabebereich"), e.suiFrmNavolet);
    e.suiPnlGraphik = new TPanel(QStringLiteral("suiPnlGraphik"),
                                 QStringLiteral("Grafische Darstellung"), e.suiFrmNavolet);
    // The button panel gets an empty caption.
    e.suiPnlButtons = new TPanel(QStringLiteral("suiPnlButtons"), QString(), e.suiFrmNavolet);

    // Created first: the reset button leads the tab order.
    e.btnZurueckSetzen = Knopf(QStringLiteral("&zuruecksetzen"), "btnZurueckSetzen",
                               ZuruecksetzenDesign, e.suiPnlEingabe);
    e.btnZurueckSetzen->setProperty(HintProperty, QStringLiteral("Eingaben werden zurückgesetzt"));

    // Column headings sit above the first row at y 27; the magnitude heading is offset one pixel
    // to the right.
    auto* richtung = new QLabel(QStringLiteral("Richtung (°):"), e.suiPnlEingabe);
    richtung->setObjectName(QStringLiteral("lblRichtung"));
    richtung->move(RichtungX, 27);
    auto* betrag = new QLabel(QStringLiteral("Betrag:"), e.suiPnlEingabe);
    betrag->setObjectName(QStringLiteral("lblBetrag"));
    betrag->move(BetragX + 1, 27);

    FelderAufbauen(e, fett);
    ListenAufbauen(e);

    e.Image = new TBildflaeche(e.suiPnlGraphik);

    e.btnBeenden = Knopf(QStringLiteral("&beenden"), "btnBeenden", BeendenDesign, e.suiPnlButtons);
    // Click focus only: tabbing never lands on the exit button.
    e.btnBeenden->setFocusPolicy(Qt::ClickFocus);
    e.btnBeenden->setProperty(HintProperty, QStringLiteral("Velorin beenden"));

    e.StatusBar1 = new QStatusBar(&fenster);
    e.StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    e.StatusBar1->setFixedHeight(StatusHoehe);
    fenster.setStatusBar(e.StatusBar1);

    // Tab order: the reset button, the sixteen fields, the five unit lists.
    QWidget* vorher = e.btnZurueckSetzen;
    // The order follows FeldPlaetze, then the five lists in index order.
    for (const TFeldPlatz& platz : FeldPlaetze) {
        QWidget::setTabOrder(vorher, e.FFelder[platz.Feld]);
        vorher = e.FFelder[platz.Feld];
    }
    for (QComboBox* liste : e.FListen) {
        QWidget::setTabOrder(vorher, liste);
        vorher = liste;
    }
    return e;
}

// With a 760×500 central widget, for example, mitte is 434: the input panel is 377×434, the
// graphic panel 383×434 at x 377, and the button panel 760×66 at y 434. The max(0, …) guards keep
// sizes non-negative when the window is smaller than the fixed parts.
void RechnerfensterAnordnen(const TRechnerElemente& e) {
    const int b = e.suiFrmNavolet->width();
    const int h = e.suiFrmNavolet->height();
    const int mitte = std::max(0, h - ButtonPanelHoehe);
    e.suiPnlEingabe->setGeometry(0, 0, EingabeBreite, mitte);
    e.suiPnlGraphik->setGeometry(EingabeBreite, 0, std::max(0, b - EingabeBreite), mitte);
    e.suiPnlButtons->setGeometry(0, mitte, b, ButtonPanelHoehe);

    // Anchored to the bottom-right corner. The input panel is always 377 wide, so x stays 274; y
    // keeps the design distance from the panel's bottom edge.
    e.btnZurueckSetzen->move(e.suiPnlEingabe->width() - (EingabeBreite - ZuruecksetzenDesign.x()),
                             e.suiPnlEingabe->height() -
                                 (EingabeDesignHoehe - ZuruecksetzenDesign.y()));
    // Anchored to the right edge of the full-width button panel. The panel height is fixed at 66,
    // so y is always 66 − (66 − 32) = 32.
    e.btnBeenden->move(e.suiPnlButtons->width() - (DesignGroesse.width() - BeendenDesign.x()),
                       e.suiPnlButtons->height() - (ButtonPanelHoehe - BeendenDesign.y()));
    // The image starts 4 pixels below the panel caption and keeps a 4-pixel margin on the other
    // sides.
    const int oben = e.suiPnlGraphik->CaptionHoehe() + BildRand;
    e.Image->setGeometry(BildRand, oben, e.suiPnlGraphik->width() - 2 * BildRand,
                         e.suiPnlGraphik->height() - oben - BildRand);
}

} // namespace velorin
