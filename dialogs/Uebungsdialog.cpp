/*
 * Runs a modeless practice dialog. It makes a problem with AufgabeErzeugen and its own TRechner,
 * judges each typed answer with AntwortPruefen, and keeps a score for the session. Control runs
 * from Zeigen or "Nächste Aufgabe" to AufgabeSetzen, which fills up to AntwortenMax answer rows.
 * "Prüfen" runs Bewerten, and "Lösung zeigen" runs Bewerten, then adds the solution and hands the
 * problem to the callback. Enter in the number field runs NummerLaden through the event filter.
 * The place is read from the settings file once at construction and written on every hide.
 */
#include "dialogs/Uebungsdialog.h"

#include "core/Rechner.h"
#include "dialogs/Meldung.h"
#include "help/HilfeFenster.h"
#include "storage/IniDatei.h"
#include "uebung/Antwortpruefung.h"

#include <QComboBox>
#include <QFile>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRandomGenerator>
#include <QRegion>
#include <QScreen>
#include <QShortcut>
#include <QVBoxLayout>

#include <exception>

namespace velorin {

namespace {

// The dialog's section in the settings file, named like the windows' own.
constexpr char Section[] = "frmUebung";

QString Text(std::string_view s) {
    // The length is passed explicitly, so the view does not need a terminating zero.
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

QString UrteilText(TUrteil urteil) {
    switch (urteil) {
    case TUrteil::Richtig:
        return QStringLiteral("richtig");
    case TUrteil::Falsch:
        return QStringLiteral("falsch");
    case TUrteil::Leer:
        return QStringLiteral("keine Antwort");
    case TUrteil::Unlesbar:
        return QStringLiteral("keine Zahl");
    }
    // This is reached only by a value outside the four named verdicts; it gives an empty text.
    return {};
}

// Green for right, red for everything else, readable on any design.
void UrteilZeigen(QLabel* label, const QString& text, bool richtig) {
    label->setText(text);
    label->setStyleSheet(richtig ? QStringLiteral("color: #006400; font-weight: bold;")
                                 : QStringLiteral("color: #b00000; font-weight: bold;"));
}

} // namespace

TfrmUebung::TfrmUebung(QWidget* parent, std::function<void(const TAufgabe&)> loesungZeigen,
                       std::string iniPfad, QString hilfeDatei)
    : QDialog(parent), FLoesungZeigen(std::move(loesungZeigen)), FIniPfad(std::move(iniPfad)),
      FHilfeDatei(std::move(hilfeDatei)), FRechner(std::make_unique<TRechner>()) {
    setObjectName(QStringLiteral("frmUebung"));
    setWindowTitle(QStringLiteral("Übung – Aufgaben zum Winddreieck"));
    // Order matters here. PunkteAnzeigen needs lblPunkte from Aufbauen, and LageLesen runs last so
    // its size defaults are the laid-out width() and height() and it can set FPlatzGesetzt before
    // the first Zeigen.
    Aufbauen();
    PunkteAnzeigen();
    LageLesen();
}

TfrmUebung::~TfrmUebung() = default;

void TfrmUebung::Aufbauen() {
    auto* haupt = new QVBoxLayout(this);

    auto* kopf = new QHBoxLayout;
    auto* lblTyp = new QLabel(QStringLiteral("&Art:"), this);
    cbTyp = new QComboBox(this);
    cbTyp->setObjectName(QStringLiteral("cbTyp"));
    // Item data 0 stands for mixed and 1 to AufgabenTypAnzahl for the types; btnNaechsteClick
    // reads this data, not the row text.
    cbTyp->addItem(QStringLiteral("gemischt"), 0);
    for (int t = 1; t <= AufgabenTypAnzahl; ++t)
        cbTyp->addItem(Text(TypName(static_cast<TAufgabenTyp>(t))), t);
    lblTyp->setBuddy(cbTyp);
    auto* lblNummer = new QLabel(QStringLiteral("Aufgabe &Nr.:"), this);
    edtNummer = new QLineEdit(this);
    edtNummer->setObjectName(QStringLiteral("edtNummer"));
    edtNummer->setMaximumWidth(90);
    lblNummer->setBuddy(edtNummer);
    // Enter in the number field loads that problem instead of checking the answers.
    edtNummer->installEventFilter(this);
    kopf->addWidget(lblTyp);
    kopf->addWidget(cbTyp, 1);
    kopf->addSpacing(12);
    kopf->addWidget(lblNummer);
    kopf->addWidget(edtNummer);
    haupt->addLayout(kopf);

    lblAufgabe = new QLabel(this);
    lblAufgabe->setObjectName(QStringLiteral("lblAufgabe"));
    lblAufgabe->setWordWrap(true);
    lblAufgabe->setTextInteractionFlags(Qt::TextSelectableByMouse);
    lblAufgabe->setMinimumWidth(440);
    lblAufgabe->setMinimumHeight(lblAufgabe->fontMetrics().lineSpacing() * 4);
    lblAufgabe->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    haupt->addWidget(lblAufgabe);

    auto* antworten = new QGridLayout;
    // All AntwortenMax rows are made once; AufgabeSetzen hides the rows a problem does not use.
    for (int i = 0; i < AntwortenMax; ++i) {
        const auto k = static_cast<std::size_t>(i);
        lblFrage[k] = new QLabel(this);
        edtAntwort[k] = new QLineEdit(this);
        edtAntwort[k]->setObjectName(QStringLiteral("edtAntwort%1").arg(i + 1));
        edtAntwort[k]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        edtAntwort[k]->setMaximumWidth(80);
        lblFrage[k]->setBuddy(edtAntwort[k]);
        lblEinheit[k] = new QLabel(this);
        lblUrteil[k] = new QLabel(this);
        lblUrteil[k]->setObjectName(QStringLiteral("lblUrteil%1").arg(i + 1));
        antworten->addWidget(lblFrage[k], i, 0);
        antworten->addWidget(edtAntwort[k], i, 1);
        antworten->addWidget(lblEinheit[k], i, 2);
        antworten->addWidget(lblUrteil[k], i, 3);
    }
    antworten->setColumnStretch(3, 1);
    haupt->addLayout(antworten);

    lblPunkte = new QLabel(this);
    lblPunkte->setObjectName(QStringLiteral("lblPunkte"));
    haupt->addWidget(lblPunkte);

    auto* knoepfe = new QHBoxLayout;
    // Each button made here has autoDefault off, so only btnPruefen, set as default below, answers
    // Enter.
    const auto knopf = [this, knoepfe](const QString& titel, const char* name) {
        auto* k = new QPushButton(titel, this);
        k->setObjectName(QLatin1String(name));
        k->setAutoDefault(false);
        knoepfe->addWidget(k);
        return k;
    };
    btnPruefen = knopf(QStringLiteral("&Prüfen"), "btnPruefen");
    btnLoesung = knopf(QStringLiteral("&Lösung zeigen"), "btnLoesung");
    btnNaechste = knopf(QStringLiteral("Nä&chste Aufgabe"), "btnNaechste");
    knoepfe->addStretch(1);
    btnSchliessen = knopf(QStringLiteral("Schl&ießen"), "btnSchliessen");
    // Enter in an answer field checks the answers.
    btnPruefen->setDefault(true);
    haupt->addLayout(knoepfe);

    connect(btnPruefen, &QPushButton::clicked, this, &TfrmUebung::btnPruefenClick);
    connect(btnLoesung, &QPushButton::clicked, this, &TfrmUebung::btnLoesungClick);
    connect(btnNaechste, &QPushButton::clicked, this, &TfrmUebung::btnNaechsteClick);
    connect(btnSchliessen, &QPushButton::clicked, this, &QDialog::close);

    auto* f1 = new QShortcut(QKeySequence(Qt::Key_F1), this);
    f1->setContext(Qt::WindowShortcut);
    connect(f1, &QShortcut::activated, this, [this] {
        QString fehler;
        // If the help cannot be opened, the reason goes to the message box.
        if (!HilfeZeigen(FHilfeDatei, HilfeKontextUebung, this, &fehler)) Melden(this, fehler);
    });

    setTabOrder(cbTyp, edtNummer);
    QWidget* vorher = edtNummer;
    for (QLineEdit* feld : edtAntwort) {
        setTabOrder(vorher, feld);
        vorher = feld;
    }
    // Tab runs from the type box to the number field, then through the answer fields, then through
    // the buttons.
    for (QPushButton* k : {btnPruefen, btnLoesung, btnNaechste, btnSchliessen}) {
        setTabOrder(vorher, k);
        vorher = k;
    }
}

void TfrmUebung::Zeigen() {
    // Only a hidden dialog gets a new problem and, once, its first place; a visible one keeps its
    // problem and is only raised.
    if (!isVisible()) {
        btnNaechsteClick();
        if (!FPlatzGesetzt) NebenDasFenster();
        show();
    }
    raise();
    activateWindow();
}

void TfrmUebung::NebenDasFenster() {
    // The flag is set before any check, so a failed try is not repeated on a later Zeigen.
    FPlatzGesetzt = true;
    const QWidget* fenster = parentWidget() != nullptr ? parentWidget()->window() : nullptr;
    if (fenster == nullptr || fenster->screen() == nullptr) return;
    // Beside the window or below it, where the triangle and the fields stay in sight.
    adjustSize();
    const QRect frei = fenster->screen()->availableGeometry();
    const QRect rahmen = fenster->frameGeometry();
    // The first choice is to the right of the frame at its top, the second is below it at its left
    // edge. If neither rect lies inside the available area, the dialog is not moved.
    for (const QPoint ecke :
         {QPoint(rahmen.right() + 1, rahmen.top()), QPoint(rahmen.left(), rahmen.bottom() + 1)}) {
        if (frei.contains(QRect(ecke, frameSize()))) {
            move(ecke);
            return;
        }
    }
}

void TfrmUebung::AufgabeSetzen(const TAufgabe& aufgabe) {
    FAufgabe = aufgabe;
    // Clearing the flag lets the new problem count once at its next check.
    FGezaehlt = false;
    edtNummer->setText(Text(AufgabenNummer(aufgabe)));
    lblAufgabe->setText(Text(AufgabenText(aufgabe)));
    for (int i = 0; i < AntwortenMax; ++i) {
        const auto k = static_cast<std::size_t>(i);
        const bool da = i < static_cast<int>(aufgabe.Gesucht.size());
        if (da) {
            const TFeldNamen feld = aufgabe.Gesucht[k].Feld;
            lblFrage[k]->setText(Text(AntwortBezeichnung(feld)) + QLatin1Char(':'));
            lblEinheit[k]->setText(Text(AntwortEinheit(feld)));
        }
        // Text and verdicts are cleared for every row, but a hidden row keeps its old question and
        // unit labels.
        edtAntwort[k]->clear();
        lblUrteil[k]->clear();
        for (QWidget* w :
             {static_cast<QWidget*>(lblFrage[k]), static_cast<QWidget*>(edtAntwort[k]),
              static_cast<QWidget*>(lblEinheit[k]), static_cast<QWidget*>(lblUrteil[k])})
            w->setVisible(da);
    }
    edtAntwort[0]->setFocus(Qt::OtherFocusReason);
}

void TfrmUebung::btnNaechsteClick() {
    const int t = cbTyp->currentData().toInt();
    auto* zufall = QRandomGenerator::global();
    // bounded(1, N + 1) yields 1 to N inclusive, so mixed never picks 0. bounded(SeedAnzahl) gives
    // a seed from 0 to SeedAnzahl - 1.
    const auto typ = t == 0 ? static_cast<TAufgabenTyp>(zufall->bounded(1, AufgabenTypAnzahl + 1))
                            : static_cast<TAufgabenTyp>(t);
    AufgabeSetzen(AufgabeErzeugen(typ, zufall->bounded(SeedAnzahl), *FRechner));
}

void TfrmUebung::NummerLaden() {
    TAufgabenTyp typ{};
    std::uint32_t seed = 0;
    // A seed at or above SeedAnzahl is refused, so a typed number reaches only problems that
    // "Nächste Aufgabe" could also make.
    if (!AufgabenNummerLesen(edtNummer->text().toStdString(), typ, seed) || seed >= SeedAnzahl) {
        // The error replaces the score line until the next PunkteAnzeigen, for example after a
        // successful load or a check.
        lblPunkte->setText(QStringLiteral("„%1“ ist keine Aufgabennummer (z. B. 3-4812: Art 1 "
                                          "bis 6, Nummer 0 bis 9999).")
                               .arg(edtNummer->text()));
        edtNummer->selectAll();
        return;
    }
    AufgabeSetzen(AufgabeErzeugen(typ, seed, *FRechner));
    PunkteAnzeigen();
}

void TfrmUebung::Bewerten() {
    bool alle = true;
    // Every answer is judged and marked, whether or not it is the first check.
    for (std::size_t k = 0; k < FAufgabe.Gesucht.size(); ++k) {
        const TAufgabenWert& g = FAufgabe.Gesucht[k];
        const TUrteil urteil = AntwortPruefen(g.Feld, edtAntwort[k]->text().toStdString(), g.Wert);
        UrteilZeigen(lblUrteil[k], UrteilText(urteil), urteil == TUrteil::Richtig);
        alle = alle && urteil == TUrteil::Richtig;
    }
    // The problem counts only at its first check. For example, a first check with one of two
    // answers wrong adds 1 to FBewertete but not to FRichtige, and a corrected second check adds
    // nothing.
    if (!FGezaehlt) {
        FGezaehlt = true;
        ++FBewertete;
        if (alle) ++FRichtige;
    }
    PunkteAnzeigen();
}

void TfrmUebung::btnPruefenClick() {
    // With no sought values there is nothing to judge, and the score stays as it is.
    if (FAufgabe.Gesucht.empty()) return;
    Bewerten();
}

void TfrmUebung::btnLoesungClick() {
    if (FAufgabe.Gesucht.empty()) return;
    // A problem whose solution was seen before it was checked counts as not solved.
    Bewerten();
    for (std::size_t k = 0; k < FAufgabe.Gesucht.size(); ++k) {
        const TAufgabenWert& g = FAufgabe.Gesucht[k];
        // This is recomputed here rather than read from the label, so the colour of the extended
        // text matches the verdict that Bewerten just showed.
        const bool richtig =
            AntwortPruefen(g.Feld, edtAntwort[k]->text().toStdString(), g.Wert) == TUrteil::Richtig;
        UrteilZeigen(lblUrteil[k],
                     lblUrteil[k]->text() + QStringLiteral(" – Lösung: ") +
                         Text(SchluesselText(g.Feld, g.Wert)),
                     richtig);
    }
    // An empty callback is skipped; the verdicts and solutions are shown anyway.
    if (FLoesungZeigen) FLoesungZeigen(FAufgabe);
}

void TfrmUebung::PunkteAnzeigen() {
    // For example, FRichtige 3 and FBewertete 5 show "3 von 5 richtig".
    lblPunkte->setText(FBewertete == 0
                           ? QStringLiteral("Noch keine Aufgabe geprüft.")
                           : QStringLiteral("%1 von %2 richtig").arg(FRichtige).arg(FBewertete));
}

bool TfrmUebung::eventFilter(QObject* watched, QEvent* event) {
    if (watched == edtNummer && event->type() == QEvent::KeyPress) {
        const int taste = static_cast<QKeyEvent*>(event)->key();
        if (taste == Qt::Key_Return || taste == Qt::Key_Enter) {
            NummerLaden();
            // Returning true consumes the key, so Enter in the number field does not also trigger
            // the default button "Prüfen".
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TfrmUebung::hideEvent(QHideEvent* event) {
    // Every hide writes the place, closing included, so the next start finds the last position.
    LageSchreiben();
    QDialog::hideEvent(event);
}

void TfrmUebung::LageLesen() {
    if (FIniPfad.empty()) return;
    const TIniText ini = TIniText::Laden(FIniPfad);
    // "Left" marks a kept place. Width and Height fall back to the current size.
    if (!ini.ValueExists(Section, "Left")) return;
    const QRect platz(ini.ReadInteger(Section, "Left", 0), ini.ReadInteger(Section, "Top", 0),
                      ini.ReadInteger(Section, "Width", width()),
                      ini.ReadInteger(Section, "Height", height()));
    // Only a place that lies wholly on the screens' free areas; else the desktop chooses.
    QRegion frei;
    for (const QScreen* s : QGuiApplication::screens())
        frei += s->availableGeometry();
    // For example, 100,100 with size 500x300 on a free area of 0,0 to 1920x1040 is taken. A rect
    // reaching past the free area leaves a non-empty rest and is dropped.
    if (platz.width() < 1 || platz.height() < 1 || !(QRegion(platz) - frei).isEmpty()) return;
    // expandedTo keeps a stored size below the minimum size hint from squeezing the layout.
    resize(platz.size().expandedTo(minimumSizeHint()));
    move(platz.topLeft());
    FPlatzGesetzt = true;
}

void TfrmUebung::LageSchreiben() {
    if (FIniPfad.empty()) return;
    try {
        // TIniFile is opened and written here, and any std::exception from it ends in the empty
        // catch below.
        TIniFile ini(FIniPfad);
        ini.WriteInteger(Section, "Left", x());
        ini.WriteInteger(Section, "Top", y());
        ini.WriteInteger(Section, "Width", width());
        ini.WriteInteger(Section, "Height", height());
    } catch (const std::exception&) {
        // A settings file that refuses writes is reported by the window when it closes; the
        // dialog's place is not worth a second message.
    }
}

} // namespace velorin
