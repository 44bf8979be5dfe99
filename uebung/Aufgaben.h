// Exam-style wind-triangle problems: six kinds, each a set of given fields and asked fields,
// generated from a short number (kind and seed) so that a class can share "Aufgabe 3-4812".
// The answers come from the calculator model itself: the givens are typed into its fields in
// the order a student would type them, and the asked fields are read back.
#pragma once

#include "core/Typen.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velorin {

class TRechner;

enum class TAufgabenTyp : std::uint8_t {
    Steuerkurs = 1,       // course, airspeed, wind -> heading, correction angle, ground speed
    Wind = 2,             // heading, airspeed, course, ground speed -> wind
    Eigengeschwindigkeit, // course, ground speed, wind -> heading, airspeed
    Seitenwind,           // runway direction, tower wind -> crosswind, headwind
    Kompasskurs, // course, airspeed, wind, variation, deviation -> magnetic, compass heading
    Gegenkurs,   // as above with the deviation of the return leg -> its compass heading
};
constexpr int AufgabenTypAnzahl = 6;

// Seeds run from 0 to 9999, so that a problem number stays short.
constexpr std::uint32_t SeedAnzahl = 10000;

// One given or asked value in the model's units: degrees, knots.
struct TAufgabenWert {
    TFeldNamen Feld;
    float Wert;
};

struct TAufgabe {
    TAufgabenTyp Typ = TAufgabenTyp::Steuerkurs;
    std::uint32_t Seed = 0;
    // In the order a student types them into the window.
    std::vector<TAufgabenWert> Gegeben;
    // The model's exact values; the key rounds them to whole degrees and knots.
    std::vector<TAufgabenWert> Gesucht;
};

// Short German name of a kind, for lists and sheets.
std::string_view TypName(TAufgabenTyp typ);
// The word velorin-calc takes for a kind ("steuerkurs", "wind", ...).
std::string_view TypWort(TAufgabenTyp typ);
// A kind from its number ("3") or its word, without regard to case.
std::optional<TAufgabenTyp> TypAusText(std::string_view text);

// The problem of this kind and seed; the same pair always gives the same problem. The model is
// reset and used for the computation; its unit lists must stand on knots.
TAufgabe AufgabeErzeugen(TAufgabenTyp typ, std::uint32_t seed, TRechner& rechner);
TAufgabe AufgabeErzeugen(TAufgabenTyp typ, std::uint32_t seed);

// Resets the model and types the givens into its fields in order, as a student would; the
// asked fields then hold the solution. False when a field refused its value.
bool GegebeneEingeben(TRechner& rechner, const TAufgabe& aufgabe);

// "3-4812"; reading also takes a leading "Aufgabe" and blanks.
std::string AufgabenNummer(const TAufgabe& aufgabe);
bool AufgabenNummerLesen(std::string_view text, TAufgabenTyp& typ, std::uint32_t& seed);

// The i-th problem of a sheet: its kind (the given one, or one drawn for "gemischt") and seed
// follow from the sheet's seed alone.
TAufgabe Blattaufgabe(std::optional<TAufgabenTyp> typ, std::uint64_t blattSeed, std::uint64_t i,
                      TRechner& rechner);

// The task as an exam would put it, in German.
std::string AufgabenText(const TAufgabe& aufgabe);

// Text of a given value as the task names it ("245°", "110 kt", "3° Ost", "−2°").
std::string GegebenText(const TAufgabenWert& wert);

} // namespace velorin
