/*
 * Stores a learner's answer to a question: an answered flag, the chosen multiple-choice options
 * 0–7 as a bitmask, and a list of free-text answers. GetAntwortenAsString writes these as
 * "!"-separated fields, for example "-1!02!2!a!b!". SetAntwortenFromString reads them back through
 * GetNextToken, throwing EKonvertierungsFehler or EBereichsFehler on bad numbers. Other methods
 * compare the choices with a TRichtigeAntwort, reorder them by an index array, and convert them to
 * and from digits and letters.
 */
#include "settings/Antworten.h"

#include <cstdint>
#include <limits>

namespace velorin {

namespace {

constexpr std::string_view Trenner = "!";

// The offending text for a message, shortened so that a huge input gives a short one.
std::string Zitat(std::string_view s) {
    // s[n] is the first byte dropped. Moving back while it is a continuation byte makes the cut
    // fall at the start of a sequence.
    constexpr std::size_t Max = 40;
    if (s.size() <= Max) return "\"" + std::string(s) + "\"";
    std::size_t n = Max;
    // Do not cut a UTF-8 sequence in two.
    while (n > 0 && (static_cast<unsigned char>(s[n]) & 0xC0) == 0x80)
        --n;
    return "\"" + std::string(s.substr(0, n)) + "...\"";
}

bool GleichOhneGross(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
        if (x != y) return false;
    }
    return true;
}

bool IstZiffer(char c) {
    return c >= '0' && c <= '9';
}

// A decimal integer with optional sign, within 32 bits.
std::int32_t AlsGanzzahl(std::string_view s) {
    std::size_t i = 0;
    bool negativ = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) negativ = s[i++] == '-';
    if (i == s.size()) throw EKonvertierungsFehler(Zitat(s) + " ist keine g\xC3\xBCltige Ganzzahl");
    std::int64_t wert = 0;
    const std::int64_t grenze = negativ ? -static_cast<std::int64_t>(INT32_MIN) : INT32_MAX;
    for (; i < s.size(); ++i) {
        if (!IstZiffer(s[i]))
            throw EKonvertierungsFehler(Zitat(s) + " ist keine g\xC3\xBCltige Ganzzahl");
        wert = wert * 10 + (s[i] - '0');
        if (wert > grenze)
            throw EKonvertierungsFehler(Zitat(s) + " liegt au\xC3\x9F"
                                                   "erhalb des Bereichs einer Ganzzahl");
    }
    return static_cast<std::int32_t>(negativ ? -wert : wert);
}

// "True"/"False" in any case, or a number (decimal comma or point), true when not zero.
bool AlsWahrheitswert(std::string_view s) {
    if (GleichOhneGross(s, "true")) return true;
    if (GleichOhneGross(s, "false")) return false;
    std::size_t i = 0;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    bool ziffern = false, nichtNull = false, trenner = false;
    for (; i < s.size(); ++i) {
        const char c = s[i];
        if (IstZiffer(c)) {
            ziffern = true;
            nichtNull = nichtNull || c != '0';
        } else if ((c == ',' || c == '.') && !trenner) {
            trenner = true;
        } else {
            ziffern = false;
            break;
        }
    }
    if (!ziffern) throw EKonvertierungsFehler(Zitat(s) + " ist kein g\xC3\xBCltiger Wahrheitswert");
    return nichtNull;
}

// i must be 0–7; each caller checks this first.
constexpr TMCAntworten BitVon(int i) {
    return static_cast<TMCAntworten>(1u << i);
}

} // namespace

// Pos is one-based. Token gets the text from Pos−1 up to the Count-th separator, and Pos moves
// past that separator. For "-1!02!" with Pos = 1 and Count = 1, Token is "-1" and Pos becomes 4.
// If the Count-th separator is missing, Token stays empty. Pos then stays put if no separator was
// found, or moves past the last one found.
void GetNextToken(std::string_view Sep, std::string_view S, std::size_t& Pos, std::string& Token,
                  int Count) {
    Token.clear();
    if (Sep.empty() || Count < 1 || Pos < 1) return;
    const std::size_t anfang = Pos - 1;
    std::size_t suche = anfang;
    for (int i = 0; i < Count; ++i) {
        const std::size_t p = suche > S.size() ? std::string_view::npos : S.find(Sep, suche);
        if (p == std::string_view::npos) {
            if (i > 0) Pos = suche + 1;
            return;
        }
        suche = p + Sep.size();
        if (i == Count - 1) {
            Token.assign(S.substr(anfang, p - anfang));
            Pos = suche + 1;
        }
    }
}

// Copies by writing and reading the string form, so only what that form keeps is copied.
void TAntworten::Assign(const TAntworten& AntwortenObject) {
    SetAntwortenFromString(AntwortenObject.GetAntwortenAsString());
}

// Choices are written as ascending digits. Every free answer is followed by a "!", including the
// last.
std::string TAntworten::GetAntwortenAsString() const {
    std::string s = FBeantwortet ? "-1" : "0";
    s += Trenner;
    for (int i = 0; i < 8; ++i)
        if (FAntwortenMC & BitVon(i)) s += static_cast<char>('0' + i);
    s += Trenner;
    s += std::to_string(FAntwortNum.size());
    s += Trenner;
    for (const auto& a : FAntwortNum) {
        s += a;
        s += Trenner;
    }
    return s;
}

void TAntworten::SetAntwortenFromString(std::string_view Str) {
    std::size_t pos = 1;
    std::string token;

    GetNextToken(Trenner, Str, pos, token);
    // If there is no first field, the object is left unchanged. If a later field throws, the
    // fields read before it keep their new values.
    if (token.empty()) return;
    FBeantwortet = AlsWahrheitswert(token);

    GetNextToken(Trenner, Str, pos, token);
    FAntwortenMC = 0;
    // Characters other than the digits 0–7 are skipped.
    for (char c : token) {
        const int bit = static_cast<unsigned char>(c) - '0';
        if (bit >= 0 && bit <= 7) FAntwortenMC |= BitVon(bit);
    }

    GetNextToken(Trenner, Str, pos, token);
    const std::int32_t n = AlsGanzzahl(token);
    // Missing answers are empty texts, so a count may exceed what the text holds; the cap only
    // keeps a short text from allocating without bound.
    if (n < 0 || n > MaxFreieAntworten)
        throw EBereichsFehler("Die Anzahl der freien Antworten (" + std::to_string(n) +
                              ") liegt au\xC3\x9F"
                              "erhalb des g\xC3\xBCltigen Bereichs");
    FAntwortNum.assign(static_cast<std::size_t>(n), std::string());

    for (auto& antwort : FAntwortNum) {
        const std::size_t vorher = pos;
        GetNextToken(Trenner, Str, pos, token);
        // An unchanged pos means no separator was found for this answer.
        if (pos == vorher) break; // no further "!": this and the rest stay empty
        antwort = token;
    }
}

// Marks the answer as given even when the option number is out of range.
void TAntworten::AddMC(TMCAntwort MCAntwort) {
    if (MCAntwort >= 0 && MCAntwort <= 7) FAntwortenMC |= BitVon(MCAntwort);
    FBeantwortet = true;
}

void TAntworten::RemoveMC(TMCAntwort MCAntwort) {
    if (MCAntwort >= 0 && MCAntwort <= 7)
        FAntwortenMC &= static_cast<TMCAntworten>(~BitVon(MCAntwort));
    // The flag is cleared only when neither options nor free answers remain.
    if (FAntwortenMC == 0 && FAntwortNum.empty()) FBeantwortet = false;
}

// Passing true does nothing. False clears the choices and the free answers as well.
void TAntworten::SetBeantwortet(bool Value) {
    if (!Value && FBeantwortet) {
        FBeantwortet = false;
        FAntwortenMC = 0;
        FAntwortNum.clear();
    }
}

// Free answers must match exactly and in order, and the chosen options must match the right ones
// exactly.
bool TAntworten::IsRichtig(const TRichtigeAntwort& RichtigeAntwort) const {
    return FAntwortNum == RichtigeAntwort.Num && FAntwortenMC == RichtigeAntwort.MCAntworten;
}

// These are set operations on the bitmasks. With chosen 0b0101 and right 0b0110: richtig is
// 0b0100, falsch is 0b0001, and unbeantwortet is 0b0010.
TMCAntworten TAntworten::GetRichtigeMCAntworten(const TRichtigeAntwort& RichtigeAntwort) const {
    return static_cast<TMCAntworten>(FAntwortenMC & RichtigeAntwort.MCAntworten);
}

TMCAntworten TAntworten::GetFalscheMCAntworten(const TRichtigeAntwort& RichtigeAntwort) const {
    return static_cast<TMCAntworten>(FAntwortenMC & ~RichtigeAntwort.MCAntworten);
}

TMCAntworten TAntworten::GetUnbeantwMCAntworten(const TRichtigeAntwort& RichtigeAntwort) const {
    return static_cast<TMCAntworten>(RichtigeAntwort.MCAntworten & ~FAntwortenMC);
}

// A chosen option i moves to the first position j where Ai[j] == i. It is dropped if no such j
// exists or if j > 7. RepermuteAntwortIndex undoes this: with Ai = {2,0,1}, option 0 becomes bit
// 1, and bit 1 goes back to Ai[1] = 0.
void TAntworten::PermuteAntwortIndex(const TIntArray& Ai) {
    TMCAntworten neu = 0;
    for (int i = 0; i < 8; ++i) {
        if (!(FAntwortenMC & BitVon(i))) continue;
        for (std::size_t j = 0; j < Ai.size(); ++j) {
            if (Ai[j] == i) {
                if (j <= 7) neu |= BitVon(static_cast<int>(j));
                break;
            }
        }
    }
    FAntwortenMC = neu;
}

void TAntworten::RepermuteAntwortIndex(const TIntArray& Ai) {
    TMCAntworten neu = 0;
    for (int j = 0; j < 8; ++j) {
        if (!(FAntwortenMC & BitVon(j))) continue;
        if (static_cast<std::size_t>(j) >= Ai.size()) continue; // no entry: choice dropped
        const std::int32_t i = Ai[static_cast<std::size_t>(j)];
        if (i >= 0 && i <= 7) neu |= BitVon(i);
    }
    FAntwortenMC = neu;
}

// A separator follows every option, including the last. For example, 0b101 with "," gives "0,2,".
// This is the form MCAntwortenFromString reads.
std::string TAntworten::MCAntwortenAsString(TMCAntworten MCAntworten, std::string_view SepStr) {
    std::string s;
    for (int i = 0; i < 8; ++i) {
        if (MCAntworten & BitVon(i)) {
            s += static_cast<char>('0' + i);
            s += SepStr;
        }
    }
    return s;
}

// Only items ended by a separator are read; text after the last separator is ignored. A
// non-numeric item throws. NMCAntworten counts every item, including out-of-range ones, and stops
// counting at the int32 maximum.
TRichtigeAntwort TAntworten::MCAntwortenFromString(std::string_view MCAntwortStr,
                                                   std::string_view SepStr) {
    TRichtigeAntwort r;
    if (SepStr.empty()) return r;
    std::size_t pos = 0;
    for (;;) {
        const std::size_t p = MCAntwortStr.find(SepStr, pos);
        if (p == std::string_view::npos) break;
        if (r.NMCAntworten < std::numeric_limits<std::int32_t>::max()) ++r.NMCAntworten;
        const std::int32_t wert = AlsGanzzahl(MCAntwortStr.substr(pos, p - pos));
        if (wert >= 0 && wert <= 7) r.MCAntworten |= BitVon(wert);
        pos = p + SepStr.size();
    }
    return r;
}

// Only options 0–3 have letters; any other option gives a space.
char TAntworten::MCAntwortAsLetter(TMCAntwort MCAntwort) {
    return MCAntwort >= 0 && MCAntwort <= 3 ? static_cast<char>('A' + MCAntwort) : ' ';
}

// Any character other than 'B', 'C' or 'D', including lower case, gives option 0.
TMCAntwort TAntworten::LetterToMCAntwort(char LetterAntwort) {
    switch (LetterAntwort) {
    case 'B':
        return 1;
    case 'C':
        return 2;
    case 'D':
        return 3;
    default:
        return 0;
    }
}

} // namespace velorin
