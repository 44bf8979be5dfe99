// What velorin-calc prints: exercise sheets with their key (text, CSV, JSON) and the sixteen
// fields as JSON.
#pragma once

#include "core/Rechner.h"
#include "uebung/Aufgaben.h"

#include <cstdint>
#include <optional>
#include <string>

namespace velorin {

enum class TFormat { Text, Csv, Json };

// Reads "text", "csv" or "json".
std::optional<TFormat> FormatAusText(const std::string& text);

// Writes a sheet piece by piece, so that a long sheet is printed while it is made; only the
// text form keeps its key for the end.
class TBlattSchreiber {
public:
    // blattSeed is named in the header of the text and JSON forms when there is one.
    TBlattSchreiber(TFormat format, std::optional<std::uint64_t> blattSeed, std::uint64_t anzahl);

    // The text to print before the first problem, for each problem, and at the end.
    std::string Anfang() const;
    std::string Aufgabe(const TAufgabe& aufgabe);
    std::string Ende() const;

private:
    TFormat FFormat;
    std::optional<std::uint64_t> FSeed;
    std::uint64_t FAnzahl;
    std::uint64_t FGeschrieben = 0;
    std::string FSchluessel; // the text form's key, printed after the problems
};

// {"VeR": {"status": "CI_Eingegeben", "text": "090,00"}, "VeG": {..., "einheit": "kt"}, ...}
std::string ZustandJson(const TRechner& rechner);

} // namespace velorin
