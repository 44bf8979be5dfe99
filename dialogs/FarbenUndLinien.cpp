/*
 * Edits a working copy of four status colours and two pen widths in a fixed-size form. The
 * constructor builds three parts in order (colour rows, width rows, the button row), then adds a
 * status bar and a colour dialog, and finally fills the controls with frmFuLAufbau. Each "..C.."
 * button carries its status index as a tag, so btnClick can read it and FarbeWaehlen can edit that
 * slot of StatusColors and repaint the boxes. Ergebnis reads back the colours from the working
 * copy and the widths from the spin fields. ShowFuLForm loads the copies and refills the controls
 * before running the dialog.
 */
#include "dialogs/FarbenUndLinien.h"

#include <QColor>
#include <QColorDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
#include <QRegularExpression>
#include <QStatusBar>
#include <QVBoxLayout>

#include <cstddef>
#include <utility>

namespace velorin {

namespace {

// The tag of a control names the item it stands for.
const char* const TagProperty = "tag";

constexpr int ClientBreite = 397;
constexpr int ClientHoehe = 291;

QColor Farbe(TColor c) {
    // The low byte of a TColor is red, the next is green and the third is blue; for example
    // 0x0000FF gives QColor(255, 0, 0).
    return QColor(static_cast<int>(c & 0xFFu), static_cast<int>((c >> 8) & 0xFFu),
                  static_cast<int>((c >> 16) & 0xFFu));
}

TColor FarbeAus(const QColor& c) {
    // toRgb converts a colour held as HSV or another spec before its channels are read. Without
    // it, red(), green() and blue() would not give the packed bytes that Farbe expects.
    const QColor rgb = c.toRgb();
    return static_cast<TColor>(rgb.red()) | (static_cast<TColor>(rgb.green()) << 8) |
           (static_cast<TColor>(rgb.blue()) << 16);
}

// Text that is no integer counts as the minimum; anything else is held to the range.
int BreiteAusText(const QString& text, int kleinste, int groesste) {
    bool ok = false;
    // With the range 1 to 10: "abc" or "" gives 1, "-5" gives 1, " 42 " gives 10 and "7" gives 7.
    // Reading into a qlonglong lets a nine-digit text be compared before it is narrowed to int.
    const qlonglong wert = text.trimmed().toLongLong(&ok);
    if (!ok) return kleinste;
    if (wert < kleinste) return kleinste;
    if (wert > groesste) return groesste;
    return static_cast<int>(wert);
}

} // namespace

TBreitenFeld::TBreitenFeld(QWidget* parent) : QSpinBox(parent) {
    setRange(1, 10);
    setSingleStep(1);
    setValue(1);
    setCorrectionMode(QAbstractSpinBox::CorrectToNearestValue);
}

QValidator::State TBreitenFeld::validate(QString& text, int& /*pos*/) const {
    // Digits and a leading minus only; nine digits keep every text inside an int.
    static const QRegularExpression erlaubt(QStringLiteral("^-?[0-9]{0,9}$"));
    // Text that fails the pattern is refused as it is typed. "", "-" and in-pattern values such as
    // "15" or "0" are only Intermediate, so the field may hold them while editing but they never
    // count as a value.
    if (!erlaubt.match(text).hasMatch()) return QValidator::Invalid;
    bool ok = false;
    const int wert = text.toInt(&ok);
    return ok && wert >= minimum() && wert <= maximum() ? QValidator::Acceptable
                                                        : QValidator::Intermediate;
}

void TBreitenFeld::fixup(QString& text) const {
    // fixup and valueFromText share one mapping, so a text that was left half-typed ends as the
    // same number that value() reports.
    text = QString::number(BreiteAusText(text, minimum(), maximum()));
}

int TBreitenFeld::valueFromText(const QString& text) const {
    return BreiteAusText(text, minimum(), maximum());
}

TfrmFuL::TfrmFuL(QWidget* owner) : QDialog(owner) {
    setObjectName(QStringLiteral("frmFuL"));
    setWindowTitle(QStringLiteral("Farben und Linien einstellen"));
    // The size is fixed, so the layouts below arrange the controls inside it and cannot grow the
    // window.
    setFixedSize(ClientBreite, ClientHoehe);

    // The controls are made in the order of the form: that order is the tab order.
    auto* raster = new QGridLayout;
    raster->setHorizontalSpacing(6);
    raster->setVerticalSpacing(6);
    raster->setColumnStretch(0, 1);
    // The colour rows fill rows 0 to 3, so the width rows start at the returned 4.
    const int zeile = FarbZeilenAnlegen(raster);
    BreitenZeilenAnlegen(raster, zeile);
    QHBoxLayout* knoepfe = KnoepfeAnlegen();

    StatusBar1 = new QStatusBar(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->setSizeGripEnabled(false);

    ColorDialog1 = new QColorDialog(this);
    ColorDialog1->setObjectName(QStringLiteral("ColorDialog1"));
    ColorDialog1->setOption(QColorDialog::DontUseNativeDialog);
    ColorDialog1->setWindowTitle(QStringLiteral("Farbe auswählen"));

    auto* inhalt = new QVBoxLayout;
    inhalt->setContentsMargins(10, 12, 10, 8);
    inhalt->addLayout(raster);
    inhalt->addStretch(1);
    inhalt->addLayout(knoepfe);
    auto* haupt = new QVBoxLayout(this);
    haupt->setContentsMargins(0, 0, 0, 0);
    haupt->setSpacing(0);
    haupt->addLayout(inhalt, 1);
    haupt->addWidget(StatusBar1);

    // This must come after every control exists, because it writes into the boxes and spin fields
    // through their pointers.
    frmFuLAufbau();
}

int TfrmFuL::FarbZeilenAnlegen(QGridLayout* raster) {
    struct TZeile {
        const char* Text;
        const char* Box;
        const char* Knopf;
        TEingStatus Status;
        QLineEdit** BoxFeld;
        QPushButton** KnopfFeld;
    };
    // The table drives the loop, so each row's box, button and tag stay paired. BoxFeld and
    // KnopfFeld point at the members, which get the made widgets.
    const TZeile zeilen[] = {
        {"eingegebener Wert:", "edtEingegeben", "btnEingegeben", CI_Eingegeben, &edtEingegeben,
         &btnEingegeben},
        {"berechneter Wert:", "edtBerechnet", "btnBerechnet", CI_Ergebnis, &edtBerechnet,
         &btnBerechnet},
        {"Eingabe noch möglich:", "edtEingMoeglich", "btnEingMoeglich", CI_EingMoeglich,
         &edtEingMoeglich, &btnEingMoeglich},
        {"nicht definiert:", "edtNichtDef", "btnNichtDef", CI_Undef, &edtNichtDef, &btnNichtDef},
    };
    int zeile = 0;
    for (const TZeile& z : zeilen) {
        auto* box = new QLineEdit(this);
        box->setObjectName(QLatin1String(z.Box));
        // The box only shows a colour through its Base background. Being read-only and
        // unfocusable, it takes no text and is skipped by Tab.
        box->setReadOnly(true);
        box->setFocusPolicy(Qt::NoFocus);
        box->setFixedSize(96, 21);
        auto* knopf = new QPushButton(QStringLiteral("..C.."), this);
        knopf->setObjectName(QLatin1String(z.Knopf));
        // The tag holds the status index that btnClick reads back and checks against the size of
        // StatusColors.
        knopf->setProperty(TagProperty, static_cast<int>(z.Status));
        // Without autoDefault, Enter reaches the default button "OK" and does not open the colour
        // dialog of a focused button.
        knopf->setAutoDefault(false);
        knopf->setFixedWidth(52);
        connect(knopf, &QPushButton::clicked, this, &TfrmFuL::btnClick);
        auto* beschriftung = new QLabel(QString::fromUtf8(z.Text), this);
        beschriftung->setBuddy(knopf);
        raster->addWidget(beschriftung, zeile, 0);
        raster->addWidget(box, zeile, 1);
        raster->addWidget(knopf, zeile, 2);
        *z.BoxFeld = box;
        *z.KnopfFeld = knopf;
        ++zeile;
    }
    return zeile;
}

void TfrmFuL::BreitenZeilenAnlegen(QGridLayout* raster, int zeile) {
    edtBreite = new TBreitenFeld(this);
    edtBreite->setObjectName(QStringLiteral("edtBreite"));
    edtBreiteNord = new TBreitenFeld(this);
    edtBreiteNord->setObjectName(QStringLiteral("edtBreiteNord"));
    // Row 4 is kept empty as a 4-pixel gap, so the widths go to rows 5 and 6.
    raster->setRowMinimumHeight(zeile++, 4);
    const std::pair<const char*, TBreitenFeld*> breiten[] = {
        {"Linienbreite Vektoren (Pixel)", edtBreite},
        {"Linienbreite Nordrichrung  (Pixel)", edtBreiteNord},
    };
    for (const auto& [text, feld] : breiten) {
        feld->setFixedWidth(60);
        auto* beschriftung = new QLabel(QString::fromUtf8(text), this);
        beschriftung->setBuddy(feld);
        raster->addWidget(beschriftung, zeile, 0);
        raster->addWidget(feld, zeile, 1, Qt::AlignLeft);
        ++zeile;
    }
}

QHBoxLayout* TfrmFuL::KnoepfeAnlegen() {
    btnAbbrechen = new QPushButton(QStringLiteral("abbrechen"), this);
    btnAbbrechen->setObjectName(QStringLiteral("btnAbbrechen"));
    btnAbbrechen->setAutoDefault(false);
    connect(btnAbbrechen, &QPushButton::clicked, this, &QDialog::reject);
    btnStandard = new QPushButton(QStringLiteral("auf Standard zurücksetzen"), this);
    btnStandard->setObjectName(QStringLiteral("btnStandard"));
    btnStandard->setAutoDefault(false);
    connect(btnStandard, &QPushButton::clicked, this, &TfrmFuL::btnStandardClick);
    btnOK = new QPushButton(QStringLiteral("OK"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnOK->setDefault(true);
    connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
    auto* knoepfe = new QHBoxLayout;
    knoepfe->addWidget(btnAbbrechen);
    knoepfe->addStretch(1);
    knoepfe->addWidget(btnStandard);
    knoepfe->addStretch(1);
    knoepfe->addWidget(btnOK);
    return knoepfe;
}

void TfrmFuL::FarbenAufbau() {
    const std::pair<QLineEdit*, TEingStatus> boxen[] = {
        {edtEingegeben, CI_Eingegeben},
        {edtBerechnet, CI_Ergebnis},
        {edtEingMoeglich, CI_EingMoeglich},
        {edtNichtDef, CI_Undef},
    };
    for (const auto& [box, status] : boxen) {
        QPalette palette = box->palette();
        // Base is the field background role, and each status indexes its own slot in StatusColors.
        palette.setColor(QPalette::Base, Farbe(StatusColors[static_cast<std::size_t>(status)]));
        box->setPalette(palette);
    }
}

void TfrmFuL::frmFuLAufbau() {
    FarbenAufbau();
    edtBreite->setValue(LinienBreiteVektoren); // the spin field holds a stored 25 to 10
    edtBreiteNord->setValue(LinienBreiteNord);
}

// The widths come from the spin fields, not from LinienBreiteVektoren or LinienBreiteNord, so text
// typed since the last frmFuLAufbau counts.
TDarstellung TfrmFuL::Ergebnis() {
    // Enter on "OK" leaves the focus in a spin field: take its text in first.
    edtBreite->interpretText();
    edtBreiteNord->interpretText();
    TDarstellung werte;
    werte.StatusColors = StatusColors;
    werte.LinienBreiteVektoren = edtBreite->value();
    werte.LinienBreiteNord = edtBreiteNord->value();
    return werte;
}

void TfrmFuL::btnClick() {
    const QObject* knopf = sender();
    if (knopf == nullptr) return;
    bool ok = false;
    const int status = knopf->property(TagProperty).toInt(&ok);
    // A tag that is missing, not a number or outside the array is ignored, so FarbeWaehlen only
    // gets an index it can use.
    if (!ok || status < 0 || status >= static_cast<int>(StatusColors.size())) return;
    FarbeWaehlen(status);
}

void TfrmFuL::FarbeWaehlen(int status) {
    TColor& farbe = StatusColors[static_cast<std::size_t>(status)];
    ColorDialog1->setCurrentColor(Farbe(farbe));
    // When the dialog is cancelled, the working copy and the boxes stay as they were.
    if (ColorDialog1->exec() != QDialog::Accepted) return;
    farbe = FarbeAus(ColorDialog1->selectedColor());
    // Only the colour boxes: widths typed so far stay.
    FarbenAufbau();
}

void TfrmFuL::btnStandardClick() {
    // This changes only the working copy. The caller's values still change only on "OK", and
    // widths typed into the spin fields are overwritten by the refill.
    StatusColors = DefaultStatusColors;
    LinienBreiteVektoren = DefaultLinienBreite;
    LinienBreiteNord = DefaultLinienBreite;
    frmFuLAufbau();
}

bool ShowFuLForm(TDarstellung& werte, QWidget* owner) {
    TfrmFuL dialog(owner);
    dialog.StatusColors = werte.StatusColors;
    dialog.LinienBreiteVektoren = werte.LinienBreiteVektoren;
    dialog.LinienBreiteNord = werte.LinienBreiteNord;
    // The constructor already filled the controls from the defaults, so they are filled again here
    // after the copies are set. Without this, the dialog would show defaults rather than werte.
    dialog.frmFuLAufbau();
    if (dialog.exec() != QDialog::Accepted) return false;
    werte = dialog.Ergebnis();
    return true;
}

} // namespace velorin
