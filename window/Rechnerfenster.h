// The calculator window: sixteen entry fields with their unit lists, the drawing of the triangle
// and the status bar. A thin view over TRechner: it mirrors texts and statuses into the widgets
// and turns widget events into calls of the model.
#pragma once

#include "core/Rechner.h"
#include "core/Typen.h"
#include "storage/Darstellung.h"
#include "window/BasisFenster.h"
#include "window/Rechnerlayout.h"

#include <QPointer>
#include <QString>

#include <array>
#include <memory>
#include <string>

class QComboBox;
class QLineEdit;

namespace velorin {

class TSteuerVar;
class TfrmUebung;
struct TAufgabe;

// The controls (TRechnerElemente) are members under their design names.
class TfrmNavolet : public TfrmBase, private TRechnerElemente {
    Q_OBJECT

public:
    // anwendungsVerzeichnis: the program folder where help and theme files are looked for; empty
    // means the folder of the running executable.
    explicit TfrmNavolet(const QString& anwendungsVerzeichnis = QString());
    ~TfrmNavolet() override;

    const TRechner& Rechner() const { return *FRechner; }
    TSteuerVar& SteuerVar() { return *FSteuerVar; }
    const QString& Version() const { return FVersion; }
    const QString& HilfeDatei() const { return FHilfeDatei; }
    const std::string& IniPfad() const { return FIniPfad; }

    // Status colours and line widths; setting them recolours the fields and redraws.
    const TDarstellung& Darstellung() const { return FDarstellung; }
    void DarstellungSetzen(const TDarstellung& darstellung);

    TFeld* Feld(TFeldNamen f) const { return FFelder[f]; }
    QComboBox* EinheitListe(int liste) const { return FListen[static_cast<std::size_t>(liste)]; }
    const QImage& Bild() const;

    // The exercise dialog, once it was opened.
    TfrmUebung* Uebung() const { return FUebung; }
    // Resets the fields and types a problem's givens into them, in knots: the window computes
    // and draws the triangle of its solution.
    void AufgabeEintragen(const TAufgabe& aufgabe);

    // A data folder could not be created: the program is to end as soon as it can.
    bool BeendenAngefordert() const { return FBeendenAngefordert; }

public slots:
    // Writes the status colours and line widths; the information dialog calls it before it
    // starts the update program. Throws EIniFileException when the file cannot be written.
    void StatusSpeichernVorUpdate();
    // Input panel, button panel and unit lists take the colour of the window's frame.
    void DesignFarbenUebernehmen();
    // Colours, enables and orders the sixteen fields by their status.
    void StatusFarbenSetzen();

    // Menu commands; the sender's "tag" property selects the design or the dialog page.
    void SkinClick();
    void FaLClick();
    void Hilfeanzeigen1Click();
    void Info1Click();
    // "Übung" > "Neue Aufgabe…": the exercise dialog beside the window.
    void NeueAufgabe1Click();
    // The design command for a tag of the design menu (0 MacOS ... 5 Default).
    void SkinWaehlenMitTag(int tag);

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void Verbinden();
    void MenueAufbauen();
    int SenderTag(int standard) const;
    void FormCreate();
    void FormActivate();
    void FormDeactivate();
    void FormClose();
    void HinweisAnzeigen(QWidget* control);
    // The hint of the control under the mouse and the whole value of a field too narrow for it:
    // the one under the mouse, else the one with the focus.
    void StatusleisteAktualisieren();

    void mmoChange(QLineEdit* feld, const QString& text);
    // The leave handler of every entry field, directions and speeds alike.
    void FeldVerlassen(QLineEdit* feld);
    void cbVGSelect(QComboBox* liste, int index);
    void btnZurueckSetzenClick();
    void FormKeyPress(bool rueckwaerts);

    void NeuBerechnen();
    // Texts, drawing and colours after the model has recomputed.
    void Anzeigen();
    void ZeichnungNachRechnung();
    void ImageResize();
    void MemoTextSetzen(QLineEdit* feld, const std::string& text);
    void FelderFreigeben();
    void Fehler(QLineEdit* feld, const QString& meldung);
    // At close: a write that fails is shown, and closing goes on.
    void StatusSpeichern();
    // Asks the application to end once its event loop runs.
    void Beenden();
    TFeldNamen FeldVon(const QLineEdit* feld) const;

    std::unique_ptr<TRechner> FRechner;
    std::unique_ptr<TSteuerVar> FSteuerVar;
    TDarstellung FDarstellung;
    QString FAnwendungsVerzeichnis;
    QString FVersion;
    QString FHilfeDatei;
    std::string FIniPfad;

    TfrmUebung* FUebung = nullptr; // a child of the window
    bool FHinweiseAktiv = false;
    // The control the mouse last entered, whose hint the status bar shows.
    QPointer<QWidget> FUnterMaus;
    // Focus moves made by the window itself: no leave handling for the field they leave.
    bool FFokusIntern = false;
    // Set from the close handling on: no recompute, no message.
    bool FGeschlossen = false;
    bool FBeendenAngefordert = false;
};

} // namespace velorin
