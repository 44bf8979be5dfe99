/*
 * Converts between the text of entry fields and float values, with the comma as decimal separator.
 * Filtern cuts typed text down to digits, one comma and a leading minus. ZahlLesen then accepts
 * only ASCII digits from that result and parses them with from_chars after turning the comma into
 * a point. WinkelAlsText and GeschwindigkeitAlsText go the other way: they scale and round in
 * double, then assemble whole and fractional digits with GanzzahlAnhaengen, or with Ziffern and
 * GanzzahlRunden when the value is too large for a 64-bit integer.
 */
#include "core/Textform.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <system_error>

namespace velorin {

namespace {

// First code point of every run of ten decimal digits (general category Nd, Unicode 14).
constexpr std::uint32_t NullZiffern[] = {
    0x00030, 0x00660, 0x006F0, 0x007C0, 0x00966, 0x009E6, 0x00A66, 0x00AE6, 0x00B66, 0x00BE6,
    0x00C66, 0x00CE6, 0x00D66, 0x00DE6, 0x00E50, 0x00ED0, 0x00F20, 0x01040, 0x01090, 0x017E0,
    0x01810, 0x01946, 0x019D0, 0x01A80, 0x01A90, 0x01B50, 0x01BB0, 0x01C40, 0x01C50, 0x0A620,
    0x0A8D0, 0x0A900, 0x0A9D0, 0x0A9F0, 0x0AA50, 0x0ABF0, 0x0FF10, 0x104A0, 0x10D30, 0x11066,
    0x110F0, 0x11136, 0x111D0, 0x112F0, 0x11450, 0x114D0, 0x11650, 0x116C0, 0x11730, 0x118E0,
    0x11950, 0x11C50, 0x11D50, 0x11DA0, 0x16A60, 0x16AC0, 0x16B50, 0x1D7CE, 0x1D7D8, 0x1D7E2,
    0x1D7EC, 0x1D7F6, 0x1E140, 0x1E2F0, 0x1E950, 0x1FBF0,
};

// Binary search over the sorted run starts. upper_bound finds the first start above cp, so the
// entry before it is the last start at or below cp, and cp is a digit when it lies fewer than ten
// past that start. Example: '7' is 0x37, the last start not above it is 0x30, and 7 < 10 gives
// true. A cp below the first start has no such entry and gives false.
bool IstDezimalziffer(std::uint32_t cp) {
    const auto* it = std::upper_bound(std::begin(NullZiffern), std::end(NullZiffern), cp);
    if (it == std::begin(NullZiffern)) return false;
    return cp - *(it - 1) < 10;
}

// Length of the UTF-8 sequence at text[i] and its code point; an invalid byte is one
// character of its own that is never a digit.
std::size_t Zeichen(std::string_view text, std::size_t i, std::uint32_t& cp) {
    const auto b0 = static_cast<unsigned char>(text[i]);
    std::size_t n;
    std::uint32_t min;
    if (b0 < 0x80) {
        cp = b0;
        return 1;
    } else if ((b0 & 0xE0) == 0xC0) {
        // The lead byte's bit pattern fixes the sequence length and keeps its payload bits; min is
        // the smallest code point that needs this length, used below to reject overlong forms.
        n = 2, cp = b0 & 0x1Fu, min = 0x80;
    } else if ((b0 & 0xF0) == 0xE0) {
        n = 3, cp = b0 & 0x0Fu, min = 0x800;
    } else if ((b0 & 0xF8) == 0xF0) {
        n = 4, cp = b0 & 0x07u, min = 0x10000;
    } else {
        cp = 0xFFFFFFFFu;
        return 1;
    }
    // A sequence cut off by the end of the text falls back to a single invalid byte, so the caller
    // still advances by exactly one.
    if (i + n > text.size()) {
        cp = 0xFFFFFFFFu;
        return 1;
    }
    for (std::size_t k = 1; k < n; ++k) {
        const auto b = static_cast<unsigned char>(text[i + k]);
        if ((b & 0xC0) != 0x80) {
            cp = 0xFFFFFFFFu;
            return 1;
        }
        cp = (cp << 6) | (b & 0x3Fu);
    }
    // Overlong forms, values past the Unicode range and surrogate halves count as a bad byte;
    // 0xFFFFFFFF is neither ',' nor '-' nor within any digit run, so no filter rule keeps it.
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        cp = 0xFFFFFFFFu;
        return 1;
    }
    return n;
}

// Rounds the non-negative integer written in `ziffern` to a multiple of 10^stellen, half away
// from zero.
std::string GanzzahlRunden(std::string ziffern, std::size_t stellen) {
    // More places than digits rounds to zero, since the value is then below half of 10^stellen;
    // for example "9" with stellen 2 is below 50.
    if (stellen == 0) return ziffern;
    if (stellen > ziffern.size()) return "0";
    const std::size_t p = ziffern.size() - stellen;
    // Only the first dropped digit decides. Example: "1250" with stellen 2 gives p 2, and '5'
    // rounds up: the text becomes "1200", then the carry makes it "1300". "999" with stellen 1
    // carries through every digit and gains a leading '1', giving "1000".
    const bool auf = ziffern[p] >= '5';
    std::fill(ziffern.begin() + static_cast<std::ptrdiff_t>(p), ziffern.end(), '0');
    if (auf) {
        std::size_t i = p;
        while (i > 0) {
            --i;
            if (ziffern[i] == '9') {
                ziffern[i] = '0';
            } else {
                ++ziffern[i];
                return ziffern;
            }
        }
        ziffern.insert(ziffern.begin(), '1');
    }
    return ziffern;
}

std::string Ziffern(double ganz) {
    char puffer[64];
    // Callers pass only whole values, and %.0f writes them in plain digits without an exponent; a
    // failed snprintf yields an empty string.
    const int n = std::snprintf(puffer, sizeof puffer, "%.0f", ganz);
    return std::string(puffer, n > 0 ? static_cast<std::size_t>(n) : 0);
}

// Appends n in decimal, padded on the left with zeros to at least mindestens digits; a mindestens
// at or below the digit count adds nothing. Example: n 5 and mindestens 3 give "005".
void GanzzahlAnhaengen(std::string& s, std::uint64_t n, int mindestens) {
    char puffer[24];
    const auto r = std::to_chars(puffer, puffer + sizeof puffer, n);
    const auto len = static_cast<int>(r.ptr - puffer);
    if (len < mindestens) s.append(static_cast<std::size_t>(mindestens - len), '0');
    s.append(puffer, r.ptr);
}

} // namespace

// Walks the text one UTF-8 character at a time and copies each kept character byte for byte, so
// digits of other scripts keep their encoding. Example: "-1a,2,3" gives "-1,23", and "1-2" gives
// "12" because a minus is kept only at byte offset 0.
std::string Filtern(std::string_view text) {
    std::string neu;
    neu.reserve(text.size());
    bool komma = false;
    for (std::size_t i = 0; i < text.size();) {
        std::uint32_t cp;
        const std::size_t n = Zeichen(text, i, cp);
        if ((cp == ',' && !komma) || (cp == '-' && i == 0) || IstDezimalziffer(cp)) {
            if (cp == ',') komma = true;
            neu.append(text.substr(i, n));
        }
        i += n;
    }
    return neu;
}

bool ZahlLesen(std::string_view text, float& wert) {
    std::size_t i = 0;
    const bool negativ = !text.empty() && text[0] == '-';
    if (negativ) ++i;
    std::string zahl; // the digits with "." for the comma, for from_chars
    zahl.reserve(text.size() + 2);
    bool komma = false, ziffer = false, ganzNichtNull = false;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (c >= '0' && c <= '9') {
            ziffer = true;
            // ganzNichtNull records a nonzero digit before the comma. From it, an out-of-range
            // result is judged as too large rather than too small, since only a nonzero whole part
            // can exceed the float range.
            if (!komma && c != '0') ganzNichtNull = true;
            zahl.push_back(c);
        } else if (c == ',' && !komma) {
            komma = true;
            zahl.push_back('.');
        } else {
            return false;
        }
    }
    if (!ziffer && !komma) return false; // empty, or "-" alone
    if (!ziffer) {                       // "," and "-," read as 0
        wert = 0.0f;
        return true;
    }
    // Example: ",5" becomes "0.5" and "-,25" becomes "0.25", with the sign applied at the end.
    if (zahl.front() == '.') zahl.insert(zahl.begin(), '0');
    float v = 0.0f;
    const auto r =
        std::from_chars(zahl.data(), zahl.data() + zahl.size(), v, std::chars_format::fixed);
    // from_chars reports the same error for magnitudes too large and too small, so ganzNichtNull
    // decides which case occurred.
    if (r.ec == std::errc::result_out_of_range) {
        if (ganzNichtNull) return false; // beyond the float range
        v = 0.0f;                        // below the smallest float: zero
    } else if (r.ec != std::errc() || r.ptr != zahl.data() + zahl.size()) {
        return false;
    }
    if (!std::isfinite(v)) return false;
    // wert is written only on success; every failing path above returns before this line.
    wert = negativ ? -v : v;
    return true;
}

std::string KeinGleitkommawert(std::string_view text) {
    std::string s = "'";
    s.append(text);
    s += "' ist kein gültiger Gleitkommawert.";
    return s;
}

std::string WinkelAlsText(int Stellen, int Nachkomma, float Wert) {
    if (!std::isfinite(Wert)) return std::string();
    // Nachkomma is held to 0 to 9, so faktor stays at most 10^9 and the fraction field gets at
    // most nine digits.
    Nachkomma = std::clamp(Nachkomma, 0, 9);
    std::string s;
    if (Wert < 0.0f) s = "-";
    double faktor = 1.0;
    for (int i = 0; i < Nachkomma; ++i)
        faktor *= 10.0;
    // Exact for a 32-bit value and two decimals; ties go to the even neighbour.
    const double n = std::nearbyint(std::fabs(static_cast<double>(Wert)) * faktor);
    std::string ganz, bruch;
    // Below 10^18 the scaled value fits a 64-bit integer and is split by division. Example: Wert
    // 5.25, Stellen 3 and Nachkomma 1 give n = nearbyint(52.5) = 52 (the tie goes to even). The
    // whole part 5 is padded to "005" and the fraction is 2, so the result is "005,2".
    if (n < 1e18) {
        const auto g = static_cast<std::uint64_t>(n);
        const auto teiler = static_cast<std::uint64_t>(faktor);
        GanzzahlAnhaengen(ganz, g / teiler, Stellen);
        GanzzahlAnhaengen(bruch, g % teiler, Nachkomma);
    } else {
        // Larger values are split on their decimal digits, and the last Nachkomma digits form the
        // fraction; n is at least 10^18, so it always has more digits than Nachkomma.
        const std::string z = Ziffern(n);
        const auto nk = static_cast<std::size_t>(Nachkomma);
        ganz = z.substr(0, z.size() - nk);
        bruch = z.substr(z.size() - nk);
        if (static_cast<int>(ganz.size()) < Stellen)
            ganz.insert(0, static_cast<std::size_t>(Stellen) - ganz.size(), '0');
    }
    s += ganz;
    if (Nachkomma > 0) {
        s += ',';
        s += bruch;
    }
    return s;
}

std::string GeschwindigkeitAlsText(float Wert) {
    if (!std::isfinite(Wert)) return std::string();
    const double a = std::fabs(static_cast<double>(Wert));
    std::string ganz; // whole part
    int zehntel = 0, hundertstel = 0;
    if (a < 1e5) { // two decimals; a * 100 is exact
        // std::round takes halves away from zero, and n % 100 / 10 and n % 10 pick the tenths and
        // hundredths. Example: 3.125 gives 312.5, which rounds to 313, so the result is "3,13".
        const auto n = static_cast<std::uint64_t>(std::round(a * 100.0));
        GanzzahlAnhaengen(ganz, n / 100, 1);
        zehntel = static_cast<int>(n % 100 / 10);
        hundertstel = static_cast<int>(n % 10);
    } else if (a < 1e6) { // one decimal is the seventh significant digit
        const auto n = static_cast<std::uint64_t>(std::round(a * 10.0));
        GanzzahlAnhaengen(ganz, n / 10, 1);
        zehntel = static_cast<int>(n % 10);
    } else if (a < 1e7) {
        // From 10^6 on, the whole number already has seven digits, so both decimals stay zero.
        GanzzahlAnhaengen(ganz, static_cast<std::uint64_t>(std::round(a)), 1);
    } else { // a float this large is a whole number; keep seven significant digits
        const std::string z = Ziffern(a);
        // Every digit past the seventh is rounded away; a is at least 10^7, so z has at least
        // eight digits and z.size() - 7 is at least 1. Example: 12345678 gives "12345680".
        ganz = GanzzahlRunden(z, z.size() - 7);
    }
    // A negative value that rounds to all zeros is written without '-': -0.001 gives "0,00".
    const bool null =
        ganz.find_first_not_of('0') == std::string::npos && zehntel == 0 && hundertstel == 0;
    std::string s;
    if (Wert < 0.0f && !null) s = "-";
    s += ganz;
    s += ',';
    s += static_cast<char>('0' + zehntel);
    s += static_cast<char>('0' + hundertstel);
    return s;
}

// The split is at the first '|' only: "kurz|lang|mehr" gives "lang|mehr".
std::string_view LangerHinweis(std::string_view hint) {
    const std::size_t strich = hint.find('|');
    return strich == std::string_view::npos ? hint : hint.substr(strich + 1);
}

} // namespace velorin
