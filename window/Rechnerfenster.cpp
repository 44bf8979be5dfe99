/*
 * Builds the calculator window on TfrmBase and routes its controls to a TRechner model. The
 * constructor applies the design, builds the widgets, menus and connections, lays them out and
 * then runs FormCreate. FormCreate creates the model, fills the unit lists, runs a first
 * computation, sets up paths and reads the status colours. Typing goes through mmoChange to the
 * model, and leaving a field runs FeldVerlassen, which on success calls Anzeigen to redraw the
 * picture, the texts, the colours, the focus rules and the status bar. FGeschlossen stops all
 * recomputation once closing has begun. FFokusIntern marks focus moves the window makes itself, so
 * they are not taken as the user leaving a field.
 */
#include "window/Rechnerfenster.h"

#include "core/Einheiten.h"
#include "core/Feldanzeige.h"
#include "core/Textform.h"
#include "design/Design.h"
#include "dialogs/FarbenUndLinien.h"
#include "dialogs/Meldung.h"
#include "dialogs/Uebungsdialog.h"
#include "dialogs/info/InfoModul.h"
#include "graphics/DreieckZeichnen.h"
#include "help/HilfeFenster.h"
#include "settings/Adressen.h"
#include "settings/SteuerVar.h"
#include "system/Datenordner.h"
#include "system/Versionsblock.h"
#include "window/Bildflaeche.h"
#include "window/Eingabefeld.h"
#include "window/Panel.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QShortcut>
#include <QSignalBlocker>
#include <QStatusBar>

#include <exception>

namespace velorin {

namespace {

// Joined to the application directory, which ends with a slash by then.
constexpr char ThemeDateiName[] = "MP10.ssk";

// An opaque colour made only from the red, green and blue parts of c.
QColor Farbe(TColor c) {
    return QColor(Rot(c), Gruen(c), Blau(c));
}

// Uses the view's explicit length, so the text need not end in a null character.
QString Text(std::string_view s) {
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

} // namespace

TfrmNavolet::TfrmNavolet(const QString& anwendungsVerzeichnis)
    : TfrmBase(QStringLiteral("frmNavolet"), QRect(QPoint(0, 0), DesignGroesse)),
      FAnwendungsVerzeichnis(anwendungsVerzeichnis) {
    // Until the settings are read every colour is 0.
    FDarstellung.StatusColors.fill(0);
    // An empty directory falls back to the executable's folder. The trailing slash lets file names
    // such as the theme, "Graphiken/" and the help file be appended directly.
    if (FAnwendungsVerzeichnis.isEmpty())
        FAnwendungsVerzeichnis = QCoreApplication::applicationDirPath();
    if (!FAnwendungsVerzeichnis.endsWith(QLatin1Char('/')))
        FAnwendungsVerzeichnis += QLatin1Char('/');
    // The design comes before the widgets: each is then polished once, in its final look.
    TTheme design;
    design.ThemeFile = FAnwendungsVerzeichnis.toStdString() + ThemeDateiName;
    design.UIStyle = TUIStyle::FromThemeFile;
    // The skin is applied in normal state; a restored maximised state comes back afterwards.
    const Qt::WindowStates zustand = windowState();
    if (zustand != Qt::WindowNoState) setWindowState(Qt::WindowNoState);
    DesignAnwenden(design, FAnwendungsVerzeichnis);
    if (windowState() != zustand) setWindowState(zustand);
    // Assigns the built widgets to the TRechnerElemente part of this window. The menus,
    // connections and layout that follow use those pointers, so this must come first.
    static_cast<TRechnerElemente&>(*this) = RechnerfensterAufbauen(*this);
    MenueAufbauen();
    Verbinden();
    RechnerfensterAnordnen(*this);
    // Runs last: it fills the fields and lists that exist only from here on.
    FormCreate();
}

TfrmNavolet::~TfrmNavolet() {
    // The fields may still lose the focus while the window is torn down; nothing is computed then.
    FGeschlossen = true;
    // The children outlive this part of the window: nothing of theirs may call back into it.
    for (QWidget* w : findChildren<QWidget*>()) {
        w->removeEventFilter(this);
        w->disconnect(this);
    }
    // The callback captures this, so it is cleared before a late resize of the drawing area could
    // reach ImageResize.
    Image->OnResize = nullptr;
}

const QImage& TfrmNavolet::Bild() const {
    return Image->Bild();
}

void TfrmNavolet::Verbinden() {
    connect(btnZurueckSetzen, &QPushButton::clicked, this, [this] { btnZurueckSetzenClick(); });
    connect(btnBeenden, &QPushButton::clicked, this, &QWidget::close);
    // Each field and list is captured in its own lambda, so one handler serves them all and learns
    // which one changed.
    for (TFeld* feld : FFelder)
        connect(feld, &QLineEdit::textChanged, this,
                [this, feld](const QString& text) { mmoChange(feld, text); });
    // activated is emitted only for a user's choice, not for setCurrentIndex, so the list resets
    // in FormCreate and AufgabeEintragen do not reach cbVGSelect.
    for (QComboBox* liste : FListen)
        connect(liste, qOverload<int>(&QComboBox::activated), this,
                [this, liste](int index) { cbVGSelect(liste, index); });
    Image->OnResize = [this] { ImageResize(); };
    // Keys, leaving a field, hints and the frame's size all pass through eventFilter.
    for (QWidget* w : findChildren<QWidget*>())
        w->installEventFilter(this);
}

void TfrmNavolet::FormCreate() {
    // The rules are registered and a first solver run marks every field enterable.
    FRechner = std::make_unique<TRechner>();

    // Every list gets the same unit names and starts at index 0, with its signals blocked while it
    // is refilled.
    for (QComboBox* liste : FListen) {
        const QSignalBlocker sperre(liste);
        liste->clear();
        QStringList eintraege;
        for (const std::string_view name : EinheitNamen)
            eintraege << Text(name);
        liste->addItems(eintraege);
        liste->setCurrentIndex(0);
    }

    // Returns at once unless the model has a calculation method; FSteuerVar does not exist yet at
    // this point.
    NeuBerechnen();

    FSteuerVar = std::make_unique<velorin::TSteuerVar>();

    // The folders the base window has named; an unknown user folder was reported there.
    const TDatenordner& ordner = Datenordner();
    TPfade& pfade = FSteuerVar->Pfade;
    pfade.AnwendungsVerzeichnis = FAnwendungsVerzeichnis.toStdString();
    pfade.GraphikVerzeichnis = pfade.AnwendungsVerzeichnis + "Graphiken/";
    pfade.OrvatLernprogramme = ordner.Firma.toStdString();
    pfade.AnwendungsDaten = ordner.Anwendung.toStdString();
    pfade.CommonOrvatLernprogramme = ordner.GemeinsamFirma.toStdString();
    pfade.CommonAnwendungsDaten = ordner.GemeinsamAnwendung.toStdString();
    // An empty application data folder gives empty Temp and ini paths rather than paths relative
    // to the working directory.
    pfade.Temp = pfade.AnwendungsDaten.empty() ? std::string() : pfade.AnwendungsDaten + "Temp/";

    FSteuerVar->Dateien.ScreenIni =
        pfade.AnwendungsDaten.empty() ? std::string() : pfade.AnwendungsDaten + "AVX.ini";
    FSteuerVar->Dateien.ErrorPicName = pfade.AnwendungsVerzeichnis + "ErrorPic.jpg";
    FIniPfad = ordner.IniDatei.toStdString();

    // Beenden only sets a flag, so the remaining folders are still tried and construction carries
    // on; each failure is reported on its own.
    for (const QString& o :
         {ordner.Firma, ordner.Anwendung, ordner.GemeinsamFirma, ordner.GemeinsamAnwendung}) {
        if (o.isEmpty()) continue;
        const QString meldung = OrdnerAnlegen(o);
        if (meldung.isEmpty()) continue;
        Melden(this, meldung);
        Beenden();
    }

    // The skin in force, given to the application before the widgets were made.
    FSteuerVar->Theme = AktuellesDesign();

    MindestGroesseSetzen(MindestGroesse);

    FVersion.clear();
    TFileVersionNumbers nummern;
    // When the numbers cannot be read, FVersion stays empty and the title ends with "Version ".
    if (ReadFileVersionNumbers(QCoreApplication::applicationFilePath().toStdString(), nummern))
        FVersion =
            QStringLiteral("%1.%2.%3").arg(nummern.Major).arg(nummern.Minor).arg(nummern.Release);
    setWindowTitle(QStringLiteral("Velorin ") + QStringLiteral("Version ") + FVersion);

    FSteuerVar->SupportEmailAdresse = SupportEmailAdresse;
    FSteuerVar->SupportName = SupportName;
    FSteuerVar->URLHomePage = URLHomePage;
    FSteuerVar->URLVersionHistory = URLVersionHistory;

    FHilfeDatei = FAnwendungsVerzeichnis + QLatin1String(HilfeDateiName);
    // The help runtime is the CHM reader linked into the program, so only the file can fail.
    const QString hilfeMeldung = HilfeStartMeldung(FHilfeDatei);
    if (!hilfeMeldung.isEmpty()) Melden(this, hilfeMeldung);

    DesignFarbenUebernehmen();

    std::string zuGross;
    // Replaces the whole FDarstellung, including the StatusColors zeroed in the constructor; a
    // non-empty zuGross is shown to the user.
    FDarstellung = StatusLesen(FIniPfad, &zuGross);
    if (!zuGross.empty()) Melden(this, QString::fromStdString(zuGross));
    StatusFarbenSetzen();
}

void TfrmNavolet::Beenden() {
    FBeendenAngefordert = true;
}

// Activation only toggles FHinweiseAktiv; every event still goes on to the base window.
bool TfrmNavolet::event(QEvent* event) {
    switch (event->type()) {
    case QEvent::WindowActivate:
        FormActivate();
        break;
    case QEvent::WindowDeactivate:
        FormDeactivate();
        break;
    default:
        break;
    }
    return TfrmBase::event(event);
}

void TfrmNavolet::FormActivate() {
    FHinweiseAktiv = true;
}

void TfrmNavolet::FormDeactivate() {
    FHinweiseAktiv = false;
}

void TfrmNavolet::HinweisAnzeigen(QWidget* control) {
    FUnterMaus = control;
    StatusleisteAktualisieren();
}

// Walks from the widget under the mouse up through its parents to the first HintProperty, while
// the window is active. LangerHinweis turns that into the text shown, and the model's Hinweis
// stands in when it is empty. A field whose text is cut, the hovered one first and else the
// focused one, adds its full value after a dash.
void TfrmNavolet::StatusleisteAktualisieren() {
    if (FGeschlossen || !FRechner) return;
    QString hint;
    // Hints belong to the window while it is active; the model's sentence stands at any time.
    for (QWidget* w = FUnterMaus; FHinweiseAktiv && w != nullptr && w != this;
         w = w->parentWidget()) {
        hint = w->property(HintProperty).toString();
        if (!hint.isEmpty()) break;
    }
    QString text = QString::fromStdString(std::string(LangerHinweis(hint.toStdString())));
    if (text.isEmpty()) text = QString::fromStdString(FRechner->Hinweis());
    const auto gekuerzt = [this](QWidget* w) -> TFeld* {
        for (TFeld* feld : FFelder)
            if (feld == w && feld->Gekuerzt()) return feld;
        return nullptr;
    };
    TFeld* feld = FHinweiseAktiv ? gekuerzt(FUnterMaus) : nullptr;
    if (feld == nullptr) feld = gekuerzt(QApplication::focusWidget());
    if (feld != nullptr) {
        const QString wert = QStringLiteral("vollständiger Wert: ") + feld->text();
        text = text.isEmpty() ? wert : text + QStringLiteral(" – ") + wert;
    }
    if (text.isEmpty())
        StatusBar1->clearMessage();
    else
        StatusBar1->showMessage(text);
}

// Return and Enter are consumed here, so the field never sees them; Shift with either moves
// backwards.
bool TfrmNavolet::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::KeyPress: {
        const auto* taste = static_cast<QKeyEvent*>(event);
        if (taste->key() == Qt::Key_Return || taste->key() == Qt::Key_Enter) {
            FormKeyPress(taste->modifiers().testFlag(Qt::ShiftModifier));
            return true;
        }
        break;
    }
    case QEvent::FocusOut: {
        auto* feld = qobject_cast<QLineEdit*>(watched);
        // Only controls with a TagProperty are calculator fields; other line edits pass through.
        if (feld == nullptr || feld->property(TagProperty).isNull()) break;
        // The focus only leaves the field when it goes to another control of this window.
        const Qt::FocusReason grund = static_cast<QFocusEvent*>(event)->reason();
        // Switching windows, opening a popup or reaching the menu bar takes the focus away without
        // leaving the field, so the model does not check it then.
        if (grund == Qt::ActiveWindowFocusReason || grund == Qt::PopupFocusReason ||
            grund == Qt::MenuBarFocusReason)
            break;
        // FFokusIntern is set while FelderFreigeben or Fehler move the focus themselves.
        if (FFokusIntern || FGeschlossen) break;
        FeldVerlassen(feld);
        StatusleisteAktualisieren();
        break;
    }
    case QEvent::FocusIn:
        StatusleisteAktualisieren();
        break;
    case QEvent::Enter:
        HinweisAnzeigen(qobject_cast<QWidget*>(watched));
        break;
    case QEvent::Leave:
        // On leaving a widget the mouse is back over its parent, whose hint then applies.
        if (auto* w = qobject_cast<QWidget*>(watched)) HinweisAnzeigen(w->parentWidget());
        break;
    case QEvent::Resize:
        // Lays the controls out again whenever the frame widget changes size.
        if (watched == suiFrmNavolet) RechnerfensterAnordnen(*this);
        break;
    default:
        break;
    }
    return TfrmBase::eventFilter(watched, event);
}

TFeldNamen TfrmNavolet::FeldVon(const QLineEdit* feld) const {
    // The TagProperty of a field holds its TFeldNamen as an int.
    return static_cast<TFeldNamen>(feld->property(TagProperty).toInt());
}

void TfrmNavolet::mmoChange(QLineEdit* feld, const QString& text) {
    if (!FRechner) return;
    const std::string alt = text.toStdString();
    const std::string& neu = FRechner->mmoChange(FeldVon(feld), alt);
    // The model may rewrite the text, for instance by filtering characters. An unchanged text
    // needs no rewrite, only a status update.
    if (neu == alt) {
        StatusleisteAktualisieren();
        return;
    }
    // The caret stays behind the characters before it that were kept.
    const qsizetype vorn =
        QString::fromStdString(Filtern(text.left(feld->cursorPosition()).toStdString())).size();
    {
        // Blocked so that writing the model's text does not run mmoChange again.
        const QSignalBlocker sperre(feld);
        feld->setText(QString::fromStdString(neu));
        feld->setCursorPosition(static_cast<int>(vorn));
    }
    StatusleisteAktualisieren();
}

void TfrmNavolet::FeldVerlassen(QLineEdit* feld) {
    // Nothing is checked after closing has begun or while the model lacks a calculation method.
    if (FGeschlossen || !FRechner || !FRechner->HatRechenverfahren()) return;
    const TVerlassenErgebnis ergebnis = FRechner->FeldVerlassen(FeldVon(feld));
    if (!ergebnis.Ok) {
        Fehler(feld, QString::fromStdString(ergebnis.Meldung));
        return;
    }
    Anzeigen();
}

void TfrmNavolet::Fehler(QLineEdit* feld, const QString& meldung) {
    // The focus is already on its way to the next control; the box comes once it has arrived,
    // and then the field gets the focus back.
    const QPointer<QLineEdit> ziel(feld);
    // Queued so the box appears once the focus has reached the next control. The flag and the
    // field are checked again after the box, because the window may have closed or the field been
    // deleted by then.
    QMetaObject::invokeMethod(
        this,
        [this, ziel, meldung] {
            if (FGeschlossen) return;
            Melden(this, meldung);
            if (FGeschlossen || !ziel) return;
            // Not every desktop gives the window the keyboard back after the box.
            activateWindow();
            {
                // Marked internal so that the control losing the focus here does not run its own
                // leave handler.
                const QScopedValueRollback intern(FFokusIntern, true);
                ziel->setFocus(Qt::OtherFocusReason);
            }
            ziel->selectAll();
        },
        Qt::QueuedConnection);
}

void TfrmNavolet::cbVGSelect(QComboBox* liste, int index) {
    if (!FRechner) return;
    // The list's TagProperty is its number; EinheitFelder maps it to the one field whose text the
    // unit change affects.
    const int nummer = liste->property(TagProperty).toInt();
    FRechner->cbVGSelect(nummer, index);
    const TFeldNamen f = EinheitFelder[static_cast<std::size_t>(nummer)];
    MemoTextSetzen(FFelder[f], FRechner->Text(f));
    StatusleisteAktualisieren();
}

void TfrmNavolet::btnZurueckSetzenClick() {
    if (FGeschlossen || !FRechner || !FRechner->HatRechenverfahren()) return;
    FRechner->btnZurueckSetzenClick();
    // Clears the picture as well as the model, and then shows the model's new state.
    Image->Leeren();
    Anzeigen();
}

void TfrmNavolet::FormKeyPress(bool rueckwaerts) {
    // The move runs after the key event, and leaving the field runs its handler as usual.
    QMetaObject::invokeMethod(
        this,
        [this, rueckwaerts] {
            if (!FGeschlossen) focusNextPrevChild(!rueckwaerts);
        },
        Qt::QueuedConnection);
}

void TfrmNavolet::NeuBerechnen() {
    if (FGeschlossen || !FRechner || !FRechner->HatRechenverfahren()) return;
    FRechner->NeuBerechnen();
    Anzeigen();
}

// Order: the picture, the texts in Anzeigereihenfolge, then the colours and focus rules, and last
// the status bar, which reads the new state.
void TfrmNavolet::Anzeigen() {
    ZeichnungNachRechnung();
    for (const TFeldNamen f : Anzeigereihenfolge)
        MemoTextSetzen(FFelder[f], FRechner->Text(f));
    StatusFarbenSetzen();
    StatusleisteAktualisieren();
}

void TfrmNavolet::ZeichnungNachRechnung() {
    // A drawable state is drawn at the area's current size and pixel ratio. Otherwise the picture
    // is cleared only when the model keeps no earlier drawing, so a kept drawing stays on screen.
    if (IstZeichenbar(FRechner->EingabeStatus())) {
        ZeichneDreieck(Image->Bild(), Image->width(), Image->height(), FRechner->Werte(),
                       FRechner->EingabeStatus(), FDarstellung, Image->devicePixelRatioF());
        Image->update();
    } else if (!FRechner->Zeichnung().Vorhanden) {
        if (!Image->Bild().isNull()) Image->Leeren();
    }
}

void TfrmNavolet::ImageResize() {
    // The picture follows the size of the area; it shows the values of its last drawing.
    if (!FRechner || !FRechner->Zeichnung().Vorhanden) return;
    const TZeichnung& z = FRechner->Zeichnung();
    ZeichneDreieck(Image->Bild(), Image->width(), Image->height(), z.Werte, z.Status, FDarstellung,
                   Image->devicePixelRatioF());
    Image->update();
}

void TfrmNavolet::MemoTextSetzen(QLineEdit* feld, const std::string& text) {
    const QString neu = QString::fromStdString(text);
    // An equal text is left alone, so the caret and the selection survive. Signals are blocked so
    // that texts coming from the model do not run mmoChange.
    if (feld->text() == neu) return;
    const QSignalBlocker sperre(feld);
    feld->setText(neu);
}

void TfrmNavolet::StatusFarbenSetzen() {
    if (!FRechner) return;
    // Each field takes the colour FeldAnzeige gives for its input status, and then its focus rules
    // are updated.
    for (const TFeldNamen f : Anzeigereihenfolge)
        FFelder[f]->StatusFarbeSetzen(
            Farbe(FeldAnzeige(FRechner->EingabeStatus()[f], FDarstellung.StatusColors).Farbe));
    FelderFreigeben();
}

void TfrmNavolet::FelderFreigeben() {
    // Focus moves made here do not count as leaving a field.
    const QScopedValueRollback intern(FFokusIntern, true);
    std::array<TFeldAnzeige, FeldAnzahl> anzeige{};
    for (int i = 0; i < FeldAnzahl; ++i)
        anzeige[static_cast<std::size_t>(i)] = FeldAnzeige(
            FRechner->EingabeStatus()[static_cast<std::size_t>(i)], FDarstellung.StatusColors);
    for (int i = 0; i < FeldAnzahl; ++i) {
        const auto k = static_cast<std::size_t>(i);
        // A tab stop gets StrongFocus and any other field ClickFocus, so it can still be clicked
        // into. Each policy and enabled state is set only when it differs.
        if (FFelder[k]->focusPolicy() != (anzeige[k].TabStop ? Qt::StrongFocus : Qt::ClickFocus))
            FFelder[k]->setFocusPolicy(anzeige[k].TabStop ? Qt::StrongFocus : Qt::ClickFocus);
    }
    for (int i = 0; i < FeldAnzahl; ++i) {
        const auto k = static_cast<std::size_t>(i);
        if (FFelder[k]->isEnabled() != anzeige[k].Enabled)
            FFelder[k]->setEnabled(anzeige[k].Enabled);
    }
    // A control that is no tab stop any more passes the focus on to the next one.
    QWidget* fokus = focusWidget();
    // ClickFocus lacks the TabFocus bit, so a focused field that stopped being a tab stop hands
    // the focus on.
    if (fokus != nullptr && !(fokus->focusPolicy() & Qt::TabFocus)) focusNextPrevChild(true);
}

void TfrmNavolet::DarstellungSetzen(const TDarstellung& darstellung) {
    FDarstellung = darstellung;
    StatusFarbenSetzen();
    // The picture is redrawn only when the state is drawable; otherwise the current picture stays
    // as it is.
    if (FRechner && IstZeichenbar(FRechner->EingabeStatus())) ZeichnungNachRechnung();
}

void TfrmNavolet::DesignFarbenUebernehmen() {
    // The panels and the unit lists take the frame's window colour from the applied design, so
    // they match it.
    const QColor rahmen = suiFrmNavolet->palette().color(QPalette::Window);
    for (QWidget* panel :
         {static_cast<QWidget*>(suiPnlEingabe), static_cast<QWidget*>(suiPnlButtons)}) {
        QPalette palette = panel->palette();
        palette.setColor(QPalette::Window, rahmen);
        panel->setPalette(palette);
        panel->setAutoFillBackground(true);
    }
    for (QComboBox* liste : FListen) {
        QPalette palette = liste->palette();
        palette.setColor(QPalette::Window, rahmen);
        palette.setColor(QPalette::Button, rahmen);
        palette.setColor(QPalette::Base, rahmen);
        liste->setPalette(palette);
    }
}

void TfrmNavolet::StatusSpeichern() {
    try {
        // A failed write is reported instead of being passed on; closing carries on either way.
        StatusSpeichernVorUpdate();
    } catch (const std::exception& e) {
        Melden(this, QString::fromUtf8(e.what()));
    }
}

void TfrmNavolet::StatusSpeichernVorUpdate() {
    // Without the user's own folder there is nowhere to keep them.
    if (FIniPfad.empty()) return;
    velorin::StatusSpeichern(FIniPfad, FDarstellung);
}

void TfrmNavolet::closeEvent(QCloseEvent* event) {
    FormClose();
    // The close is always accepted, even when saving failed.
    event->accept();
}

void TfrmNavolet::FormClose() {
    // Runs once; a second close or a close from the destructor returns here.
    if (FGeschlossen) return;
    // From here on no leave handler and no reset may recompute.
    FGeschlossen = true;
    StatusSpeichern();
    if (FRechner) FRechner->RechenverfahrenFreigeben();
}

void TfrmNavolet::MenueAufbauen() {
    auto menue = [](QWidget* eltern, const char* name, const QString& titel) {
        auto* m = new QMenu(titel, eltern);
        m->setObjectName(QLatin1String(name));
        return m;
    };
    auto eintrag = [this](QMenu* m, const char* name, const QString& titel, int tag,
                          void (TfrmNavolet::*handler)()) {
        QAction* a = m->addAction(titel);
        a->setObjectName(QLatin1String(name));
        // SenderTag reads this property back, so one handler such as SkinClick serves several
        // entries.
        a->setProperty(TagProperty, tag);
        connect(a, &QAction::triggered, this, handler);
        return a;
    };
    auto trenner = [](QMenu* m, const char* name) {
        m->addSeparator()->setObjectName(QLatin1String(name));
    };

    QMenu* Dat1 = menue(suiMainMenu1, "Dat1", QStringLiteral("Datei"));
    trenner(Dat1, "N4");
    QAction* beenden1 = Dat1->addAction(QStringLiteral("Programm beenden"));
    beenden1->setObjectName(QStringLiteral("beenden1"));
    connect(beenden1, &QAction::triggered, this, &QWidget::close);
    suiMainMenu1->addMenu(Dat1);

    QMenu* Ansicht1 = menue(suiMainMenu1, "Ansicht1", QStringLiteral("Ansicht"));
    QMenu* Design1 = menue(Ansicht1, "Design1", QStringLiteral("Design"));
    // Tags 0 to 5 are handed to SkinWaehlen as the chosen design.
    eintrag(Design1, "MacOS2", QStringLiteral("MacOS"), 0, &TfrmNavolet::SkinClick);
    eintrag(Design1, "WinXP2", QStringLiteral("WinXP"), 1, &TfrmNavolet::SkinClick);
    eintrag(Design1, "DeepBlue2", QStringLiteral("DeepBlue"), 2, &TfrmNavolet::SkinClick);
    eintrag(Design1, "Protein2", QStringLiteral("Protein"), 3, &TfrmNavolet::SkinClick);
    eintrag(Design1, "BlueGrass2", QStringLiteral("BlueGrass"), 4, &TfrmNavolet::SkinClick);
    trenner(Design1, "N5");
    eintrag(Design1, "Default2", QStringLiteral("Default"), 5, &TfrmNavolet::SkinClick);
    Ansicht1->addMenu(Design1);
    eintrag(Ansicht1, "FaL", QStringLiteral("Farben und Linien"), 0, &TfrmNavolet::FaLClick);
    suiMainMenu1->addMenu(Ansicht1);

    // Access keys, so that the exercises open from the keyboard: Alt+U, N (Alt+B is "beenden").
    QMenu* Uebung1 = menue(suiMainMenu1, "Uebung1", QStringLiteral("Üb&ung"));
    eintrag(Uebung1, "NeueAufgabe1", QStringLiteral("&Neue Aufgabe…"), 0,
            &TfrmNavolet::NeueAufgabe1Click);
    suiMainMenu1->addMenu(Uebung1);

    QMenu* Hilfe1 = menue(suiMainMenu1, "Hilfe1", QStringLiteral("Hilfe"));
    eintrag(Hilfe1, "Hilfeanzeigen1", QStringLiteral("Hilfe anzeigen"), 0,
            &TfrmNavolet::Hilfeanzeigen1Click);
    trenner(Hilfe1, "N2");
    eintrag(Hilfe1, "Info1", QStringLiteral("Info"), 0, &TfrmNavolet::Info1Click);
    suiMainMenu1->addMenu(Hilfe1);

    // F1 anywhere in the window shows the main help topic.
    auto* f1 = new QShortcut(QKeySequence(Qt::Key_F1), this);
    // WindowShortcut: F1 works while any control of this window has the focus.
    f1->setContext(Qt::WindowShortcut);
    connect(f1, &QShortcut::activated, this, &TfrmNavolet::Hilfeanzeigen1Click);
}

int TfrmNavolet::SenderTag(int standard) const {
    const QObject* s = sender();
    // Without a sender, as in a direct call, or without an int TagProperty, as with the F1
    // shortcut, the given default is returned.
    if (s == nullptr) return standard;
    bool ok = false;
    const int tag = s->property(TagProperty).toInt(&ok);
    return ok ? tag : standard;
}

void TfrmNavolet::SkinClick() {
    SkinWaehlenMitTag(SenderTag(-1));
}

void TfrmNavolet::SkinWaehlenMitTag(int tag) {
    // Hidden while the skin changes, and the design colours are taken over again before it is
    // shown.
    hide();
    SkinWaehlen(tag, FSteuerVar->Theme, FAnwendungsVerzeichnis);
    DesignFarbenUebernehmen();
    show();
}

void TfrmNavolet::FaLClick() {
    // The dialog edits a copy, which is applied only when ShowFuLForm returns true.
    TDarstellung werte = FDarstellung;
    if (ShowFuLForm(werte, this)) DarstellungSetzen(werte);
}

void TfrmNavolet::Hilfeanzeigen1Click() {
    QString fehler;
    if (!HilfeZeigen(FHilfeDatei, HilfeKontextHaupt, this, &fehler)) Melden(this, fehler);
}

void TfrmNavolet::Info1Click() {
    // The local copy lives through the call; the call receives only its address.
    const QStringList versionInfo = VersionInfo();
    TInfoAufruf aufruf;
    aufruf.Parent = this;
    aufruf.SteuerVar = FSteuerVar.get();
    aufruf.VersionInfo = &versionInfo;
    // Closing the info dialog saves the status colours.
    aufruf.OnCloseFunction = [this](const void*) { StatusSpeichernVorUpdate(); };
    aufruf.AktivePageIndex = SenderTag(0);
    aufruf.ProgrammOrdner = &FAnwendungsVerzeichnis;
    QString fehler;
    if (InfoModulZeigen(FAnwendungsVerzeichnis, aufruf, &fehler) < 0) Melden(this, fehler);
}

void TfrmNavolet::NeueAufgabe1Click() {
    // Created on first use and reused for every later exercise.
    if (FUebung == nullptr)
        FUebung = new TfrmUebung(
            this, [this](const TAufgabe& aufgabe) { AufgabeEintragen(aufgabe); }, FIniPfad,
            FHilfeDatei);
    FUebung->Zeigen();
}

void TfrmNavolet::AufgabeEintragen(const TAufgabe& aufgabe) {
    if (FGeschlossen || !FRechner || !FRechner->HatRechenverfahren()) return;
    // The problem speaks of knots; every speed field shows them again.
    for (int liste = 0; liste < static_cast<int>(FListen.size()); ++liste) {
        FRechner->cbVGSelect(liste, 0);
        const QSignalBlocker sperre(FListen[static_cast<std::size_t>(liste)]);
        FListen[static_cast<std::size_t>(liste)]->setCurrentIndex(0);
    }
    // As if the student had pressed "zuruecksetzen" and typed the givens.
    Image->Leeren();
    // The picture is cleared first, as after a reset, then the givens are entered and shown.
    GegebeneEingeben(*FRechner, aufgabe);
    Anzeigen();
}

} // namespace velorin
