// Rendering of the wind-triangle picture into a bitmap (QtGui only, works offscreen).
#pragma once

#include "core/Typen.h"
#include "graphics/DreieckGeometrie.h"
#include "storage/Darstellung.h"

#include <QImage>

#include <string>

namespace velorin {

// Draws the picture into bild, ARGB32 premultiplied, opaque white below the triangle. breite and
// hoehe are the picture's size in the window's pixels; the bitmap has as many pixels more as
// pixelVerhaeltnis (the screen's device pixel ratio) asks for and carries that ratio, so the
// picture is as sharp as text on a dense screen. When the triangle is not drawable (a vector
// field unknown, or values that give no finite picture) nothing happens and the previous
// picture stays; the result is then false.
bool ZeichneDreieck(QImage& bild, int breite, int hoehe, const TWerte& werte,
                    const TEingabeStatus& status, const TDarstellung& darstellung,
                    qreal pixelVerhaeltnis = 1.0);

// Paints prepared shapes onto white; bild must already have the picture's size.
void BildMalen(QImage& bild, const TDreieckBild& dreieck);

// The largest picture written to a file: 4096 x 4096 takes about 150 MB and a second to draw.
constexpr int PngGroesseMaximal = 4096;

// Draws the triangle as the window would at breite x hoehe, with the appearance values of the
// settings file iniPfad (the defaults when it is empty or lacks them), and writes it as PNG.
// False with a German message in fehler when the triangle is not drawable, the size is out of
// range or the file cannot be written; no file is created or changed then.
bool DreieckAlsPng(const TWerte& werte, const TEingabeStatus& status, int breite, int hoehe,
                   const std::string& iniPfad, const std::string& pngPfad, std::string& fehler);

} // namespace velorin
