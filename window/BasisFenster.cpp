#include "window/BasisFenster.h"

#include "dialogs/Meldung.h"
#include "storage/IniDatei.h"
#include "system/ShellDienste.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFile>
#include <QGuiApplication>
#include <QMetaObject>
#include <QRegion>
#include <QScopedValueRollback>
#include <QScreen>
#include <QWindow>

#include <algorithm>
#include <exception>
#include <string>

namespace velorin {

namespace {

std::string Lokal(const QString& pfad) {
    return QFile::encodeName(pfad).toStdString();
}

// Stored values as far as a window can have them; sums of two stay within int.
int Begrenzt(int wert, int minimum) {
    return std::clamp(wert, minimum, QWIDGETSIZE_MAX);
}

// The screen whose free area holds the most of aussen; the primary screen when none does.
QScreen* Bildschirm(const QRect& aussen) {
    QScreen* bester = QGuiApplication::primaryScreen();
    qint64 groesste = 0;
    for (QScreen* s : QGuiApplication::screens()) {
        const QRect schnitt = s->availableGeometry() & aussen;
        const qint64 flaeche = qint64(schnitt.width()) * schnitt.height();
        if (flaeche > groesste) {
            groesste = flaeche;
            bester = s;
        }
    }
    return bester;
}

} // namespace

TfrmBase::TfrmBase(const QString& name, const QRect& design, QWidget* parent)
    : QMainWindow(parent) {
    const QScopedValueRollback konstruktion(FInWMSize, true);
    setObjectName(name);
    move(design.topLeft());
    resize(design.size());

    LoadVersionInfo(FVersionInfo);

    FDatenordner = velorin::Datenordner(FVersionInfo);
    if (FDatenordner.Anwendung.isEmpty()) {
        Melden(this, OhneBenutzerordnerMeldung());
    } else {
        OrdnerAnlegenOderEnden(FDatenordner.Firma);
        OrdnerAnlegenOderEnden(FDatenordner.Anwendung);
    }
    FIniFileName = FDatenordner.IniDatei;

    const TIniFile ini(Lokal(FIniFileName));
    const std::string section = objectName().toStdString();
    const bool maximiert = ini.ReadInteger(section, "WindowState", 0) != 0;
    FResizeWidth = ini.ReadInteger(section, "Width", width());
    FResizeHeight = ini.ReadInteger(section, "Height", height());
    FResizeTop = ini.ReadInteger(section, "Top", y());
    FResizeLeft = ini.ReadInteger(section, "Left", x());
    const std::string zuGross = IniZuGrossMeldung(ini.FileName());
    if (!zuGross.empty()) Melden(this, QString::fromStdString(zuGross));
    // A size of nothing would leave a window that cannot be seen or grabbed.
    if (FResizeWidth <= 0) FResizeWidth = width();
    if (FResizeHeight <= 0) FResizeHeight = height();

    // The remembered bounds are given to the window in either state: a maximised window then
    // returns to them when the desktop restores it.
    GemerktAnwenden();
    FSaveSize = !maximiert;
    if (maximiert) setWindowState(Qt::WindowMaximized);
}

TfrmBase::~TfrmBase() {
    try {
        SaveToIni();
    } catch (const std::exception& e) {
        // Nothing may leave a destructor; the user still learns that the placement is lost.
        // The derived window is gone already, so nothing queued for it may run meanwhile.
        hide();
        QCoreApplication::removePostedEvents(this);
        Melden(nullptr, QString::fromLocal8Bit(e.what()));
    }
}

void TfrmBase::SaveToIni() {
    // Without the user's own folder there is nowhere to keep it.
    if (FIniFileName.isEmpty()) return;
    TIniFile ini(Lokal(FIniFileName));
    const std::string section = objectName().toStdString();
    const Qt::WindowStates zustand = windowState();
    const bool maximiert =
        zustand.testFlag(Qt::WindowMaximized) && !zustand.testFlag(Qt::WindowMinimized);
    ini.WriteInteger(section, "WindowState", maximiert ? 1 : 0);
    ini.WriteInteger(section, "Left", FResizeLeft);
    ini.WriteInteger(section, "Top", FResizeTop);
    ini.WriteInteger(section, "Width", FResizeWidth);
    ini.WriteInteger(section, "Height", FResizeHeight);
}

void TfrmBase::OrdnerAnlegenOderEnden(const QString& ordner) {
    const QString meldung = OrdnerAnlegen(ordner);
    if (meldung.isEmpty()) return;
    Melden(this, meldung);
    // Ends the program as soon as its event loop runs.
    if (QCoreApplication* app = QCoreApplication::instance())
        QMetaObject::invokeMethod(app, &QCoreApplication::quit, Qt::QueuedConnection);
}

QMargins TfrmBase::Rahmen() const {
    if (const QWindow* fenster = windowHandle()) return fenster->frameMargins();
    return QMargins();
}

QRect TfrmBase::Gemerkt() const {
    return QRect(Begrenzt(FResizeLeft, -QWIDGETSIZE_MAX), Begrenzt(FResizeTop, -QWIDGETSIZE_MAX),
                 Begrenzt(FResizeWidth, 1), Begrenzt(FResizeHeight, 1));
}

QRect TfrmBase::Eingepasst(const QRect& platz) const {
    const QMargins rahmen = Rahmen();
    const QRect aussen(platz.topLeft(), platz.size().grownBy(rahmen));
    QRegion frei;
    for (const QScreen* s : QGuiApplication::screens())
        frei += s->availableGeometry();
    if (frei.isEmpty() || (QRegion(aussen) - frei).isEmpty()) return platz;
    const QScreen* bildschirm = Bildschirm(aussen);
    if (bildschirm == nullptr) return platz;
    const QRect f = bildschirm->availableGeometry();
    const QSize groesse = platz.size().boundedTo(f.size().shrunkBy(rahmen)).expandedTo(QSize(1, 1));
    const QSize aussenGroesse = groesse.grownBy(rahmen);
    const int x =
        std::clamp(platz.x(), f.x(), std::max(f.x(), f.x() + f.width() - aussenGroesse.width()));
    const int y =
        std::clamp(platz.y(), f.y(), std::max(f.y(), f.y() + f.height() - aussenGroesse.height()));
    return QRect(QPoint(x, y), groesse);
}

void TfrmBase::GemerktAnwenden() {
    const QRect gemerkt = Gemerkt();
    const QRect platz = Eingepasst(gemerkt);
    const QScopedValueRollback anwenden(FInWMSize, true);
    if (size() != platz.size()) resize(platz.size());
    if (Position() != platz.topLeft()) move(platz.topLeft());
    if (platz.x() != FResizeLeft || platz.y() != FResizeTop || platz.width() != FResizeWidth ||
        platz.height() != FResizeHeight)
        Geben(platz);
}

void TfrmBase::Geben(const QRect& platz) {
    if (!Gegeben(platz)) FGegeben.append(platz);
}

void TfrmBase::MindestGroesseSetzen(const QSize& groesse) {
    FMindestGroesse = groesse;
    MindestGroesseAnwenden();
}

void TfrmBase::MindestGroesseAnwenden() {
    if (FMindestGroesse.isEmpty()) return;
    QSize mindestens = FMindestGroesse;
    if (const QScreen* bildschirm = screen())
        mindestens =
            mindestens.boundedTo(bildschirm->availableGeometry().size().shrunkBy(Rahmen()));
    if (minimumSize() == mindestens) return;
    const QRect vorher(Position(), size());
    setMinimumSize(mindestens);
    const QRect nachher(Position(), size());
    // A window grown to its minimum from bounds it was given is not the user's doing either,
    // and it still has to fit.
    if (nachher == vorher || !Gegeben(vorher)) return;
    Geben(nachher);
    const QRect platz = Eingepasst(nachher);
    if (platz == nachher) return;
    const QScopedValueRollback anwenden(FInWMSize, true);
    if (platz.size() != size()) resize(platz.size());
    move(platz.topLeft());
    Geben(platz);
}

void TfrmBase::RahmenPruefen() {
    if (!FRahmenOffen || !isVisible() || Rahmen().isNull()) return;
    MindestGroesseAnwenden();
    // A maximised window is fitted once it is back at its normal bounds.
    if (Art() != TGroessenArt::Normal || !FSaveSize) return;
    FRahmenOffen = false;
    // A window the user has moved or resized since keeps what he gave it.
    const QRect jetzt(Position(), size());
    if (!Gegeben(jetzt) && jetzt != Gemerkt()) return;
    const QRect platz = Eingepasst(jetzt);
    if (platz == jetzt) return;
    const QScopedValueRollback anwenden(FInWMSize, true);
    resize(platz.size());
    move(platz.topLeft());
    Geben(platz);
}

void TfrmBase::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    if (QWindow* fenster = windowHandle()) {
        connect(fenster, &QWindow::screenChanged, this, &TfrmBase::MindestGroesseAnwenden,
                Qt::UniqueConnection);
    }
    RahmenPruefen();
}

TfrmBase::TGroessenArt TfrmBase::Art() const {
    const Qt::WindowStates zustand = windowState();
    if (zustand.testFlag(Qt::WindowMinimized)) return TGroessenArt::Minimiert;
    if (zustand & (Qt::WindowMaximized | Qt::WindowFullScreen)) return TGroessenArt::Maximiert;
    return TGroessenArt::Normal;
}

QPoint TfrmBase::Position() const {
    // The platform's own position of the frame: the widget's may lag behind a frame the desktop
    // has just put around the window.
    if (const QWindow* fenster = windowHandle()) return fenster->framePosition();
    return pos();
}

void TfrmBase::moveEvent(QMoveEvent* event) {
    // A window that is maximised or minimised is not at its normal place, whatever order the
    // desktop reports its state and position in.
    if (!FInWMSize && FSaveSize && Art() == TGroessenArt::Normal) {
        const QPoint p = Position();
        const bool gegeben = std::any_of(FGegeben.cbegin(), FGegeben.cend(),
                                         [p](const QRect& r) { return r.topLeft() == p; });
        if (!FGegeben.isEmpty() && !gegeben) {
            // Moved away from the bounds it was given: from now on its own bounds count.
            FGegeben.clear();
            FResizeWidth = width();
            FResizeHeight = height();
        }
        // The left or top edge of the screen or beyond is not remembered.
        if (FGegeben.isEmpty() && p.y() > 0) FResizeTop = p.y();
        if (FGegeben.isEmpty() && p.x() > 0) FResizeLeft = p.x();
    }
    QMainWindow::moveEvent(event);
    RahmenPruefen();
}

void TfrmBase::resizeEvent(QResizeEvent* event) {
    if (!FInWMSize) GroesseGeaendert();
    QMainWindow::resizeEvent(event);
    RahmenPruefen();
}

void TfrmBase::changeEvent(QEvent* event) {
    if (event->type() == QEvent::WindowStateChange && !FInWMSize) GroesseGeaendert();
    QMainWindow::changeEvent(event);
}

void TfrmBase::GroesseGeaendert() {
    switch (Art()) {
    case TGroessenArt::Normal: {
        if (FSaveSize) {
            const QPoint p = Position();
            // Still bounds it was given: the remembered ones stay.
            if (!Gegeben(QRect(p, size()))) {
                FGegeben.clear();
                FResizeWidth = width();
                FResizeHeight = height();
                FResizeTop = p.y();
                FResizeLeft = p.x();
            }
        } else {
            // Back from maximised: the remembered normal bounds apply again.
            GemerktAnwenden();
            FSaveSize = true;
        }
        // The size the window has now; Qt reports the state before the new size.
        int clientBreite = width();
        int clientHoehe = height();
        if (FOnRestore) FOnRestore(this, clientBreite, clientHoehe);
        break;
    }
    case TGroessenArt::Maximiert: {
        FSaveSize = false;
        int clientBreite = width();
        int clientHoehe = height();
        if (FOnMaximize) FOnMaximize(this, clientBreite, clientHoehe);
        break;
    }
    case TGroessenArt::Minimiert:
        break;
    }
}

} // namespace velorin
