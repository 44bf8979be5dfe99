/*
 * Holds the rule procedures of the solver and the table that registers each with the fields it
 * needs and writes. Each procedure reads known fields from the value array, computes in double and
 * degrees, and stores its outputs through Speichern. It returns false when no single finite answer
 * exists. Directions are normalised to [0, 360) and signed angles to [-180, 180) by the same float
 * normalisers the entry uses; speeds are only narrowed to float. The wind-triangle rules use the
 * law of tangents or of sines and treat collinear vectors apart.
 */
#include "core/Regeln.h"

#include "core/Normieren.h"

#include <cmath>
#include <initializer_list>
#include <utility>

namespace velorin {

namespace {

constexpr double GradZuRad = 3.14159265358979323846 / 180.0;

double Sin(double grad) {
    return std::sin(grad * GradZuRad);
}
double Cos(double grad) {
    return std::cos(grad * GradZuRad);
}
double ArcSin(double x) {
    return std::asin(x) / GradZuRad;
}
double ArcTan(double x) {
    return std::atan(x) / GradZuRad;
}
double ArcTan2(double y, double x) {
    return std::atan2(y, x) / GradZuRad;
}
double Cot(double grad) {
    return 1.0 / std::tan(grad * GradZuRad);
}
double Sgn(double x) {
    return x > 0 ? 1.0 : (x < 0 ? -1.0 : 0.0);
}

// A normalised result is rounded to 32 bits first, then normalised as on entry.
float N360(double x) {
    return Normiere360(static_cast<float>(x));
}
float N180(double x) {
    return Normiere180(static_cast<float>(x));
}
float F(double x) {
    return static_cast<float>(x);
}

// Stores the outputs only when every one is a finite number, so that no field ever shows a
// NaN or an infinity.
bool Speichern(TWerte& e, std::initializer_list<std::pair<TFeldNamen, float>> ausgaben) {
    // All outputs are checked before any is written, so a failed rule leaves the array untouched
    // and no partial result appears.
    for (const auto& a : ausgaben)
        if (!std::isfinite(a.second)) return false;
    for (const auto& a : ausgaben)
        e[a.first] = a.second;
    return true;
}

// Direction the wind blows towards, reduced at double precision so that a wind along the
// heading or course is found exactly.
double WindNach(const TWerte& e) {
    // Example: a VwR of 30 gives -150, folded to 210.
    return Normiere360d(static_cast<double>(e[VwR]) - 180.0);
}

// Law of tangents: sides p and q, angle gamma between them; alpha opposite p, beta opposite q.
void Tangentensatz(double p, double q, double gamma, double& alpha, double& beta) {
    // h is alpha minus beta, from tan((alpha-beta)/2) = (p-q)/(p+q) * cot(gamma/2); sigma is alpha
    // plus beta. With p = q, h is 0 and both angles are (180 - gamma)/2. Callers must keep p + q
    // nonzero.
    const double h = 2.0 * ArcTan((p - q) / (p + q) * Cot(gamma / 2.0));
    const double sigma = 180.0 - gamma;
    alpha = (sigma + h) / 2.0;
    beta = (sigma - h) / 2.0;
}

} // namespace

namespace regeln {

bool BerechneLuv(TWerte& e) {
    return Speichern(e, {{Luv, -e[Abt]}});
}

bool BerechneAbt(TWerte& e) {
    return Speichern(e, {{Abt, -e[Luv]}});
}

bool BerechneAbtFromVgRVeR(TWerte& e) {
    // Course minus heading, folded to a signed angle: course 10 and heading 350 give -340, stored
    // as 20.
    return Speichern(e, {{Abt, N180(double(e[VgR]) - e[VeR])}});
}

bool BerechneVgRFromAbtVeR(TWerte& e) {
    return Speichern(e, {{VgR, N360(double(e[VeR]) + e[Abt])}});
}

bool BerechneVeRFromAbtVgR(TWerte& e) {
    return Speichern(e, {{VeR, N360(double(e[VgR]) - e[Abt])}});
}

bool BerechneSWGWFromVwRVwGVgR(TWerte& e) {
    // Unlike the angles derived from w, this one goes through the 32-bit normaliser.
    const double a = N360(double(e[VwR]) - e[VgR]);
    const double vwg = e[VwG];
    // a is the wind direction relative to the course; a wind of 20 at a = 90 gives SW 20 and a GW
    // near 0.
    return Speichern(e, {{SW, F(vwg * Sin(a))}, {GW, F(vwg * Cos(a))}});
}

bool BerechneVwRVwGFromSWGWVgR(TWerte& e) {
    const double sw = e[SW], gw = e[GW];
    const double vwg = std::sqrt(sw * sw + gw * gw);
    // A zero wind has no direction, so the rule fails rather than store one.
    if (vwg == 0.0) return false;
    // ArcTan2 recovers the relative angle in (-180, 180], which is added back onto the course.
    return Speichern(e, {{VwG, F(vwg)}, {VwR, N360(double(e[VgR]) + ArcTan2(sw, gw))}});
}

// The collinear tests below look at the difference folded into [0, 360), so that a direction
// held as exactly 360 (the normaliser's answer for a tiny negative entry) counts as 0.

bool BerechneVgRVgG(TWerte& e) {
    const double ver = e[VeR], veg = e[VeG], vwg = e[VwG];
    // If both speeds were zero, the law of tangents would divide zero by zero.
    if (veg + vwg == 0.0) return false;
    const double w = WindNach(e);
    const double delta = ver - w;
    const double gamma = 180.0 - std::fabs(delta);
    const double gefaltet = Normiere360d(delta);
    // Collinear vectors: the course is the heading, and the speeds add for a wind blowing along it
    // or subtract for a wind from ahead.
    if (gefaltet == 0.0 || gefaltet == 180.0) {
        const bool vonVorn = gefaltet == 180.0;
        return Speichern(e, {{VgR, e[VeR]}, {VgG, F(vonVorn ? veg - vwg : veg + vwg)}});
    }
    if (veg == 0.0) return false;
    double alpha, beta;
    Tangentensatz(veg, vwg, gamma, alpha, beta);
    // The course turns from the heading by beta towards the side the wind blows to; the ground
    // speed follows from the law of sines.
    float vgr = F(ver - Sgn(delta) * beta);
    float vgg = F(veg * Sin(gamma) / Sin(alpha));
    // A negative length means the vector points the other way: -5 at 10 degrees is stored as 5 at
    // 190.
    if (vgg < 0.0f) {
        vgg = -vgg;
        vgr = N360(double(vgr) + 180.0);
    }
    return Speichern(e, {{VgR, vgr}, {VgG, vgg}});
}

bool BerechneVgRVeG(TWerte& e) {
    const double ver = e[VeR], vwg = e[VwG], vgg = e[VgG];
    const double w = WindNach(e);
    const double lambda = 180.0 - Normiere360d(w - ver);
    const double gamma = std::fabs(lambda);
    // gamma 0 means the wind blows against the heading, so the airspeed is ground speed plus wind;
    // at gamma 180 the wind blows along the heading.
    if (gamma == 0.0 || gamma == 180.0) {
        const bool vonVorn = gamma == 0.0;
        return Speichern(e, {{VgR, e[VeR]}, {VeG, F(vonVorn ? vgg + vwg : vgg - vwg)}});
    }
    double beta;
    // With the ground speed below the wind, only the exact tangent case is accepted, where vwg sin
    // gamma equals vgg and beta is a right angle.
    if (vgg < vwg) {
        if (vwg * Sin(gamma) != vgg) return false;
        beta = 90.0;
    } else {
        if (vgg == 0.0) return false;
        const double x = vwg * Sin(gamma) / vgg;
        // The test is negated so that a NaN quotient also fails.
        if (!(std::fabs(x) <= 1.0)) return false;
        beta = ArcSin(x);
    }
    const double alpha = 180.0 - (gamma + beta);
    // alpha is the remaining angle. The course turns from the wind direction by alpha against the
    // sign of lambda, and the airspeed follows from the law of sines.
    return Speichern(
        e, {{VgR, N360(w - Sgn(lambda) * alpha)}, {VeG, F(vgg * Sin(alpha) / Sin(gamma))}});
}

bool BerechneVeRVeG(TWerte& e) {
    const double vwr = e[VwR], vwg = e[VwG], vgr = e[VgR], vgg = e[VgG];
    if (vgg + vwg == 0.0) return false;
    const double delta = vwr - vgr;
    const double gamma = 180.0 - std::fabs(delta);
    const double gefaltet = Normiere360d(delta);
    // Collinear vectors: the heading equals the course. A wind from the course direction (fold 0)
    // adds to the ground speed; a wind from behind subtracts.
    if (gefaltet == 0.0 || gefaltet == 180.0) {
        const bool vonVorn = gefaltet == 0.0;
        return Speichern(e, {{VeR, e[VgR]}, {VeG, F(vonVorn ? vgg + vwg : vgg - vwg)}});
    }
    if (vgg == 0.0) return false;
    double alpha, beta;
    Tangentensatz(vgg, vwg, gamma, alpha, beta);
    // Mirror of BerechneVgRVgG, with the ground vector as the known side; the same sign flip
    // follows.
    float ver = F(vgr + Sgn(delta) * beta);
    float veg = F(vgg * Sin(gamma) / Sin(alpha));
    if (veg < 0.0f) {
        veg = -veg;
        ver = N360(double(ver) + 180.0);
    }
    return Speichern(e, {{VeR, ver}, {VeG, veg}});
}

bool BerechneVwRVwG(TWerte& e) {
    const double ver = e[VeR], veg = e[VeG], vgr = e[VgR], vgg = e[VgG];
    if (veg + vgg == 0.0) return false;
    const double delta = ver - vgr;
    const double gamma = std::fabs(delta);
    const double gefaltet = Normiere360d(delta);
    // Same direction: the wind speed is the difference. The wind comes from the heading when the
    // airspeed is larger, otherwise from the reverse heading. Example: 100 against 80 on 090 gives
    // 20 from 090.
    if (gefaltet == 0.0) {
        return Speichern(
            e, {{VwG, F(std::fabs(veg - vgg))}, {VwR, veg > vgg ? e[VeR] : N360(ver + 180.0)}});
    }
    if (gefaltet == 180.0) {
        // Course opposite the heading: the wind blows from the heading with both speeds.
        return Speichern(e, {{VwG, F(veg + vgg)}, {VwR, N360(ver)}});
    }
    if (veg == 0.0) return false;
    double alpha, beta;
    // Here gamma is the angle between heading and course themselves, and the wind direction turns
    // from the heading by beta.
    Tangentensatz(veg, vgg, gamma, alpha, beta);
    return Speichern(
        e, {{VwR, N360(ver + Sgn(delta) * beta)}, {VwG, F(veg * Sin(gamma) / Sin(alpha))}});
}

bool BerechneVeRVgG(TWerte& e) {
    const double veg = e[VeG], vwg = e[VwG], vgr = e[VgR];
    const double w = WindNach(e);
    const double d = w - vgr;
    const double gamma = std::fabs(d);
    const double gefaltet = Normiere360d(d);
    // Collinear vectors: the heading equals the course. A wind blowing along the course adds to
    // the speed; a wind from ahead subtracts.
    if (gefaltet == 0.0 || gefaltet == 180.0) {
        const bool vonVorn = gefaltet == 180.0;
        return Speichern(e, {{VeR, e[VgR]}, {VgG, F(vonVorn ? veg - vwg : veg + vwg)}});
    }
    double beta;
    // Same tangent-case handling as in BerechneVgRVeG, with the airspeed in place of the ground
    // speed.
    if (veg < vwg) {
        if (vwg * Sin(gamma) != veg) return false;
        beta = 90.0;
    } else {
        if (veg == 0.0) return false;
        const double x = vwg * Sin(gamma) / veg;
        if (!(std::fabs(x) <= 1.0)) return false;
        beta = ArcSin(x);
    }
    const double alpha = 180.0 - (gamma + beta);
    return Speichern(
        e, {{VeR, N360(w + Sgn(d) * alpha + 180.0)}, {VgG, F(veg * Sin(alpha) / Sin(gamma))}});
}

// The three rules of each triple solve one relation for each of its fields, here MW = VeR - MwSK:
// 100 and 95 give 5.
bool BerechneMWFromVeRMwSK(TWerte& e) {
    return Speichern(e, {{MW, N180(double(e[VeR]) - e[MwSK])}});
}

bool BerechneMwSKFromMWVeR(TWerte& e) {
    return Speichern(e, {{MwSK, N360(double(e[VeR]) - e[MW])}});
}

bool BerechneVeRFromMWMwSK(TWerte& e) {
    return Speichern(e, {{VeR, N360(double(e[MwSK]) + e[MW])}});
}

bool BerechneDevFromMwSKKSK(TWerte& e) {
    return Speichern(e, {{Dev, N180(double(e[MwSK]) - e[KSK])}});
}

bool BerechneMwSKFromDevKSK(TWerte& e) {
    return Speichern(e, {{MwSK, N360(double(e[KSK]) + e[Dev])}});
}

bool BerechneKSKFromDevMwSK(TWerte& e) {
    return Speichern(e, {{KSK, N360(double(e[MwSK]) - e[Dev])}});
}

// These five rules solve the one relation VgR + Abt - MW - DevU - KSKU + 180 = 0 (mod 360) for
// each of its fields in turn, so any four give the fifth.
bool BerechneKSKUFromAbtVgRMWDevU(TWerte& e) {
    return Speichern(e, {{KSKU, N360(double(e[VgR]) + e[Abt] - e[MW] - e[DevU] + 180.0)}});
}

bool BerechneAbtFromKSKUVgRMWDevU(TWerte& e) {
    return Speichern(e, {{Abt, N180(double(e[KSKU]) - e[VgR] + e[MW] + e[DevU] + 180.0)}});
}

bool BerechneVgRFromAbtKSKUMWDevU(TWerte& e) {
    return Speichern(e, {{VgR, N360(double(e[KSKU]) - e[Abt] + e[MW] + e[DevU] + 180.0)}});
}

bool BerechneMWFromAbtVgRKSKUDevU(TWerte& e) {
    return Speichern(e, {{MW, N180(double(e[VgR]) + e[Abt] - e[KSKU] - e[DevU] + 180.0)}});
}

bool BerechneDevUFromAbtVgRMWKSKU(TWerte& e) {
    return Speichern(e, {{DevU, N180(double(e[VgR]) + e[Abt] - e[MW] - e[KSKU] + 180.0)}});
}

} // namespace regeln

// The table is built once, on the first call, as a function-local static. The macro pairs each
// procedure with its name as a string and with its masks. The masks must name every field the
// procedure reads and every field it writes.
const std::array<TRegel, RegelAnzahl>& Regeln() {
    using namespace regeln;
#define VELORIN_REGEL(name, notw, aus)                                                             \
    TRegel {                                                                                       \
#name, &name, notw, aus                                                                    \
    }
    static const std::array<TRegel, RegelAnzahl> tabelle = {{
        VELORIN_REGEL(BerechneLuv, Bit(Abt), Bit(Luv)),
        VELORIN_REGEL(BerechneAbt, Bit(Luv), Bit(Abt)),
        VELORIN_REGEL(BerechneAbtFromVgRVeR, Bit(VeR) | Bit(VgR), Bit(Abt)),
        VELORIN_REGEL(BerechneVgRFromAbtVeR, Bit(VeR) | Bit(Abt), Bit(VgR)),
        VELORIN_REGEL(BerechneVeRFromAbtVgR, Bit(VgR) | Bit(Abt), Bit(VeR)),
        VELORIN_REGEL(BerechneSWGWFromVwRVwGVgR, Bit(VwR) | Bit(VwG) | Bit(VgR), Bit(SW) | Bit(GW)),
        VELORIN_REGEL(BerechneVwRVwGFromSWGWVgR, Bit(VgR) | Bit(SW) | Bit(GW), Bit(VwR) | Bit(VwG)),
        VELORIN_REGEL(BerechneVgRVgG, Bit(VeR) | Bit(VeG) | Bit(VwR) | Bit(VwG),
                      Bit(VgR) | Bit(VgG)),
        VELORIN_REGEL(BerechneVgRVeG, Bit(VeR) | Bit(VwR) | Bit(VwG) | Bit(VgG),
                      Bit(VeG) | Bit(VgR)),
        VELORIN_REGEL(BerechneVeRVeG, Bit(VwR) | Bit(VwG) | Bit(VgR) | Bit(VgG),
                      Bit(VeR) | Bit(VeG)),
        VELORIN_REGEL(BerechneVwRVwG, Bit(VeR) | Bit(VeG) | Bit(VgR) | Bit(VgG),
                      Bit(VwR) | Bit(VwG)),
        VELORIN_REGEL(BerechneVeRVgG, Bit(VeG) | Bit(VwR) | Bit(VwG) | Bit(VgR),
                      Bit(VeR) | Bit(VgG)),
        VELORIN_REGEL(BerechneMWFromVeRMwSK, Bit(VeR) | Bit(MwSK), Bit(MW)),
        VELORIN_REGEL(BerechneMwSKFromMWVeR, Bit(VeR) | Bit(MW), Bit(MwSK)),
        VELORIN_REGEL(BerechneVeRFromMWMwSK, Bit(MW) | Bit(MwSK), Bit(VeR)),
        VELORIN_REGEL(BerechneDevFromMwSKKSK, Bit(MwSK) | Bit(KSK), Bit(Dev)),
        VELORIN_REGEL(BerechneMwSKFromDevKSK, Bit(Dev) | Bit(KSK), Bit(MwSK)),
        VELORIN_REGEL(BerechneKSKFromDevMwSK, Bit(Dev) | Bit(MwSK), Bit(KSK)),
        VELORIN_REGEL(BerechneKSKUFromAbtVgRMWDevU, Bit(VgR) | Bit(Abt) | Bit(MW) | Bit(DevU),
                      Bit(KSKU)),
        VELORIN_REGEL(BerechneAbtFromKSKUVgRMWDevU, Bit(VgR) | Bit(MW) | Bit(DevU) | Bit(KSKU),
                      Bit(Abt)),
        VELORIN_REGEL(BerechneVgRFromAbtKSKUMWDevU, Bit(Abt) | Bit(MW) | Bit(DevU) | Bit(KSKU),
                      Bit(VgR)),
        VELORIN_REGEL(BerechneMWFromAbtVgRKSKUDevU, Bit(VgR) | Bit(Abt) | Bit(DevU) | Bit(KSKU),
                      Bit(MW)),
        VELORIN_REGEL(BerechneDevUFromAbtVgRMWKSKU, Bit(VgR) | Bit(Abt) | Bit(MW) | Bit(KSKU),
                      Bit(DevU)),
    }};
#undef VELORIN_REGEL
    return tabelle;
}

} // namespace velorin
