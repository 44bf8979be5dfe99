// Base of the program's windows: reads the version list, makes sure the per-user data folder
// exists, restores the window's last state and normal bounds from the settings file, keeps the
// normal bounds up to date while the window lives and writes them back when it is destroyed.
//
// The window never takes more room than the screen offers: remembered bounds that do not fit
// the screens' free areas are cut and moved onto the free area of one screen, and a minimum
// size never exceeds it. The remembered values themselves stay as they were until the user
// moves or resizes the window.
#pragma once

#include "system/Datenordner.h"

#include <QList>
#include <QMainWindow>
#include <QMargins>
#include <QRect>
#include <QString>
#include <QStringList>

#include <functional>

namespace velorin {

class TfrmBase;

// Called with the window and its new client size; whatever the handler writes back is discarded.
using TOnSetWindowSizeEvent =
    std::function<void(TfrmBase* sender, int& newClientWidth, int& newClientHeight)>;

class TfrmBase : public QMainWindow {
    Q_OBJECT

public:
    // name is the window's object name and its section in the settings file; design holds the
    // position and client size the window has before anything is restored.
    TfrmBase(const QString& name, const QRect& design, QWidget* parent = nullptr);
    ~TfrmBase() override;

    // Writes "WindowState", "Left", "Top", "Width" and "Height" into the window's section.
    // Throws EIniFileException when the file cannot be written.
    void SaveToIni();

    const QStringList& VersionInfo() const { return FVersionInfo; }
    // The data folders and the settings file; the user's are empty when his own folder cannot
    // be found, and nothing is then read or written.
    const TDatenordner& Datenordner() const { return FDatenordner; }
    const QString& IniFileName() const { return FIniFileName; }
    int ResizeWidth() const { return FResizeWidth; }
    int ResizeHeight() const { return FResizeHeight; }

    const TOnSetWindowSizeEvent& OnRestore() const { return FOnRestore; }
    void SetOnRestore(TOnSetWindowSizeEvent handler) { FOnRestore = std::move(handler); }
    const TOnSetWindowSizeEvent& OnMaximize() const { return FOnMaximize; }
    void SetOnMaximize(TOnSetWindowSizeEvent handler) { FOnMaximize = std::move(handler); }

    // The smallest client size the window allows, cut to the free area of its screen.
    void MindestGroesseSetzen(const QSize& groesse);

protected:
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    enum class TGroessenArt { Normal, Minimiert, Maximiert };

    TGroessenArt Art() const;
    QPoint Position() const;
    QMargins Rahmen() const;
    // The remembered normal bounds: frame position and client size.
    QRect Gemerkt() const;
    // The bounds the window takes for platz (frame position, client size): platz itself while
    // it lies within the screens' free areas, else cut and moved onto the free area of the
    // screen it overlaps most, or of the primary screen.
    QRect Eingepasst(const QRect& platz) const;
    // Gives the window the remembered bounds as far as they fit.
    void GemerktAnwenden();
    void Geben(const QRect& platz);
    bool Gegeben(const QRect& platz) const { return FGegeben.contains(platz); }
    // Once the desktop's frame is known, the window is fitted again with it.
    void RahmenPruefen();
    void MindestGroesseAnwenden();
    void GroesseGeaendert();
    // Creates a data folder; when that fails, says so and ends the program once its event loop
    // runs.
    void OrdnerAnlegenOderEnden(const QString& ordner);

    TOnSetWindowSizeEvent FOnRestore;
    TOnSetWindowSizeEvent FOnMaximize;
    // Moves and resizes are taken as the normal bounds (clear while maximised).
    bool FSaveSize = false;
    // Set while the window applies bounds itself and during construction: notifications are
    // then ignored, so that applying bounds does not feed back into them.
    bool FInWMSize = false;
    int FResizeWidth = 0;
    int FResizeHeight = 0;
    int FResizeTop = 0;
    int FResizeLeft = 0;
    // Bounds the window was given in place of remembered ones that did not fit (frame position,
    // client size). Moves and size changes to any of them are not the user's and are not
    // recorded; the first other one clears the list.
    QList<QRect> FGegeben;
    // The desktop's frame was not known yet when the window was last fitted.
    bool FRahmenOffen = true;
    QSize FMindestGroesse;
    QStringList FVersionInfo;
    TDatenordner FDatenordner;
    QString FIniFileName;
};

} // namespace velorin
