// Helpers of the solver tests and benchmarks: a solver with the wind-triangle rules, and the
// field states written as one letter each.
#pragma once

#include "core/Feldloeser.h"
#include "core/Regeln.h"

#include <string>

namespace velorin::test {

// Solver with the wind-triangle rules over its own arrays.
struct Windsolver {
    TEingabeStatus status{};
    TWerte werte{};
    TRechenVerfahren rv{&status, &werte};
    Windsolver() {
        for (const TRegel& r : Regeln())
            rv.Add(r.Proc, r.NotwEingaben, r.Ausgaben);
    }
    void Eingeben(TFeldNamen f, float w) {
        status[f] = CI_Eingegeben;
        werte[f] = w;
    }
};

// One letter per field in field order: U undef, E entered, M enterable, R result.
inline std::string Muster(const TEingabeStatus& s) {
    std::string m;
    for (const auto st : s)
        m += "UEMR"[st];
    return m;
}

} // namespace velorin::test
