// "Übung": exam-style wind-triangle problems with self-check. The dialog poses a problem, checks
// the student's answers as an examiner would, keeps the score of the session and, when asked for
// the solution, hands the givens to the calculator window, which computes and draws the triangle.
// It stays open beside the window and remembers its place in the settings file.
#pragma once

#include "uebung/Aufgaben.h"

#include <QDialog>
#include <QString>

#include <array>
#include <functional>
#include <memory>
#include <string>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace velorin {

class TfrmUebung : public QDialog {
    Q_OBJECT

public:
    // loesungZeigen puts a problem's givens into the calculator window; iniPfad is the settings
    // file that keeps the dialog's place (empty: none is kept); F1 opens hilfeDatei at the page
    // on the exercises.
    TfrmUebung(QWidget* parent, std::function<void(const TAufgabe&)> loesungZeigen,
               std::string iniPfad, QString hilfeDatei);
    ~TfrmUebung() override;

    // Shows the dialog; a dialog that was closed starts with a new problem.
    void Zeigen();

    const TAufgabe& Aufgabe() const { return FAufgabe; }
    void AufgabeSetzen(const TAufgabe& aufgabe);
    int Richtige() const { return FRichtige; }
    int Bewertete() const { return FBewertete; }

    // The dialog's commands.
    void btnPruefenClick();
    void btnLoesungClick();
    void btnNaechsteClick();
    // The problem of the number typed into the number field.
    void NummerLaden();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    static constexpr int AntwortenMax = 3;

    void Aufbauen();
    // Marks every answer right or wrong and counts the problem once, at its first check.
    void Bewerten();
    void PunkteAnzeigen();
    // The first place: beside the window, when no place was kept.
    void NebenDasFenster();
    void LageLesen();
    void LageSchreiben();

    std::function<void(const TAufgabe&)> FLoesungZeigen;
    std::string FIniPfad;
    QString FHilfeDatei;
    std::unique_ptr<TRechner> FRechner; // works the problems out
    TAufgabe FAufgabe;
    bool FGezaehlt = false;
    bool FPlatzGesetzt = false;
    int FRichtige = 0;
    int FBewertete = 0;

    QComboBox* cbTyp = nullptr;
    QLineEdit* edtNummer = nullptr;
    QLabel* lblAufgabe = nullptr;
    std::array<QLabel*, AntwortenMax> lblFrage{};
    std::array<QLineEdit*, AntwortenMax> edtAntwort{};
    std::array<QLabel*, AntwortenMax> lblEinheit{};
    std::array<QLabel*, AntwortenMax> lblUrteil{};
    QLabel* lblPunkte = nullptr;
    QPushButton* btnPruefen = nullptr;
    QPushButton* btnLoesung = nullptr;
    QPushButton* btnNaechste = nullptr;
    QPushButton* btnSchliessen = nullptr;
};

} // namespace velorin
