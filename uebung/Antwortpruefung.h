// Checking a student's answer as an examiner would: the key is in whole degrees and knots,
// an answer within the tolerance counts as right, 000 and 360 both mean north and the tolerance
// wraps across north.
#pragma once

#include "core/Typen.h"

#include <optional>
#include <string>
#include <string_view>

namespace velorin {

// Tolerances of the check.
constexpr double ToleranzWinkelGrad = 1.0;
constexpr double ToleranzGeschwindigkeitKnoten = 2.0;

enum class TUrteil { Leer, Unlesbar, Richtig, Falsch };

// The key: the value rounded to a whole number; a direction lies in 1 to 360 (north is 360).
long Schluessel(TFeldNamen feld, float wert);
// The key as the solution shows it: directions with three digits ("056°"), speeds in knots
// ("94 kt"); signed angles and components carry their sign ("+11°", "−3 kt").
std::string SchluesselText(TFeldNamen feld, float wert);

// Reads an answer: optional sign ("+", "-" or "−"), digits with at most one decimal comma or
// point, optionally followed by "°" or "kt"; blanks around are ignored.
std::optional<double> AntwortLesen(std::string_view text);

TUrteil AntwortPruefen(TFeldNamen feld, std::string_view antwort, float wert);

// What the field is called in an answer line, and its unit with the sign's meaning where it has
// one: "rechtweisender Steuerkurs", "°"; "Seitenwindkomponente", "kt (+ von rechts)".
std::string_view AntwortBezeichnung(TFeldNamen feld);
std::string_view AntwortEinheit(TFeldNamen feld);

} // namespace velorin
