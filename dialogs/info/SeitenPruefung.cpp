/*
 * Estimates how much work Qt's rich-text importer and layout would spend on a page, without
 * building a document, and rejects pages that go beyond given bounds. HtmlPruefen and TextPruefen
 * each run one TPruefung pass over the UTF-16 text. Tags are read into a stack of open nodes that
 * copies how elements are nested, closed and inserted, while text, words, tables, list items and
 * style work are counted into a TSeitenMasse. The first bound that is exceeded becomes the result
 * and ends the pass. At the end the counts are turned into an estimated time, which is checked
 * against its own bound.
 */
#include "dialogs/info/SeitenPruefung.h"

#include <algorithm>
#include <vector>

namespace velorin {

namespace {

// Display mode of a node: Keine hides its text from all counts, and Block and Tabelle end the
// current word when the element opens or closes.
enum class TAnzeige : std::uint8_t { Inline, Block, Keine, Tabelle };

// The elements whose role in Qt's tree building differs; every other known element is Sonst.
enum class TElement : std::uint8_t {
    // Unbekannt marks names missing from ElementArten and also the root node at the bottom of the
    // stack.
    Unbekannt,
    Sonst,
    Body,
    P,
    Li,
    Table,
    Tr,
    Td,
    Th,
    Thead,
    Tbody,
    Tfoot,
    Caption,
    Dl,
    Dt,
    Dd,
    Head,
    Img,
    Br,
    Hr,
    Meta,
    Style,
};

// One row of the element table, found by ArtVon through a linear scan with ASCII case folding.
struct TElementArt {
    std::u16string_view Name;
    TElement Id;
    TAnzeige Anzeige;
};

// Qt's element table; "qt" is read as body.
constexpr TElementArt ElementArten[] = {
    {u"a", TElement::Sonst, TAnzeige::Inline},
    {u"address", TElement::Sonst, TAnzeige::Inline},
    {u"b", TElement::Sonst, TAnzeige::Inline},
    {u"big", TElement::Sonst, TAnzeige::Inline},
    {u"blockquote", TElement::Sonst, TAnzeige::Block},
    {u"body", TElement::Body, TAnzeige::Block},
    {u"br", TElement::Br, TAnzeige::Inline},
    {u"caption", TElement::Caption, TAnzeige::Block},
    {u"center", TElement::Sonst, TAnzeige::Block},
    {u"cite", TElement::Sonst, TAnzeige::Inline},
    {u"code", TElement::Sonst, TAnzeige::Inline},
    {u"dd", TElement::Dd, TAnzeige::Block},
    {u"dfn", TElement::Sonst, TAnzeige::Inline},
    {u"div", TElement::Sonst, TAnzeige::Block},
    {u"dl", TElement::Dl, TAnzeige::Block},
    {u"dt", TElement::Dt, TAnzeige::Block},
    {u"em", TElement::Sonst, TAnzeige::Inline},
    {u"font", TElement::Sonst, TAnzeige::Inline},
    {u"h1", TElement::Sonst, TAnzeige::Block},
    {u"h2", TElement::Sonst, TAnzeige::Block},
    {u"h3", TElement::Sonst, TAnzeige::Block},
    {u"h4", TElement::Sonst, TAnzeige::Block},
    {u"h5", TElement::Sonst, TAnzeige::Block},
    {u"h6", TElement::Sonst, TAnzeige::Block},
    {u"head", TElement::Head, TAnzeige::Keine},
    {u"hr", TElement::Hr, TAnzeige::Block},
    {u"html", TElement::Sonst, TAnzeige::Inline},
    {u"i", TElement::Sonst, TAnzeige::Inline},
    {u"img", TElement::Img, TAnzeige::Inline},
    {u"kbd", TElement::Sonst, TAnzeige::Inline},
    {u"li", TElement::Li, TAnzeige::Block},
    {u"link", TElement::Sonst, TAnzeige::Keine},
    {u"meta", TElement::Meta, TAnzeige::Keine},
    {u"nobr", TElement::Sonst, TAnzeige::Inline},
    {u"ol", TElement::Sonst, TAnzeige::Block},
    {u"p", TElement::P, TAnzeige::Block},
    {u"pre", TElement::Sonst, TAnzeige::Block},
    {u"qt", TElement::Body, TAnzeige::Block},
    {u"s", TElement::Sonst, TAnzeige::Inline},
    {u"samp", TElement::Sonst, TAnzeige::Inline},
    {u"script", TElement::Sonst, TAnzeige::Keine},
    {u"small", TElement::Sonst, TAnzeige::Inline},
    {u"span", TElement::Sonst, TAnzeige::Inline},
    {u"strong", TElement::Sonst, TAnzeige::Inline},
    {u"style", TElement::Style, TAnzeige::Keine},
    {u"sub", TElement::Sonst, TAnzeige::Inline},
    {u"sup", TElement::Sonst, TAnzeige::Inline},
    {u"table", TElement::Table, TAnzeige::Tabelle},
    {u"tbody", TElement::Tbody, TAnzeige::Tabelle},
    {u"td", TElement::Td, TAnzeige::Block},
    {u"tfoot", TElement::Tfoot, TAnzeige::Tabelle},
    {u"th", TElement::Th, TAnzeige::Block},
    {u"thead", TElement::Thead, TAnzeige::Tabelle},
    {u"title", TElement::Sonst, TAnzeige::Keine},
    {u"tr", TElement::Tr, TAnzeige::Tabelle},
    {u"tt", TElement::Sonst, TAnzeige::Inline},
    {u"u", TElement::Sonst, TAnzeige::Inline},
    {u"ul", TElement::Sonst, TAnzeige::Block},
    {u"var", TElement::Sonst, TAnzeige::Inline},
};

// QChar::isSpace for one UTF-16 code unit.
bool IstLeer(char16_t c) {
    // Includes U+2029, which LeerUeberspringen and Ausruf exclude by hand.
    return c == 0x20 || (c >= 0x09 && c <= 0x0d) || c == 0x85 || c == 0xa0 || c == 0x1680 ||
           (c >= 0x2000 && c <= 0x200a) || c == 0x2028 || c == 0x2029 || c == 0x202f ||
           c == 0x205f || c == 0x3000;
}

// Where the layout may break a line in any white-space mode.
bool IstUmbruch(char16_t c) {
    // Only these ASCII blanks end a word, so a run of U+00A0 or U+3000 keeps lengthening the
    // current word.
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\f';
}

// ASCII only: 'T' becomes 't', while 'Ä' stays as it is.
char16_t Klein(char16_t c) {
    return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c - u'A' + u'a') : c;
}

// Names are compared after ASCII lower-casing, as Qt does for the names it accepts here.
bool GleicherName(std::u16string_view a, std::u16string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (Klein(a[i]) != Klein(b[i])) return false;
    return true;
}

// Hash of the lower-cased code units, so names that differ only in ASCII case hash equal; Schluss
// uses it as a quick filter before GleicherName.
std::uint64_t NamensWert(std::u16string_view name) {
    std::uint64_t h = 1469598103934665603ull;
    for (char16_t c : name)
        h = (h ^ Klein(c)) * 1099511628211ull;
    return h;
}

// Returns the first matching row, or nullptr for a name the table lacks, which then counts as an
// inline element of unknown kind.
const TElementArt* ArtVon(std::u16string_view name) {
    for (const TElementArt& art : ElementArten)
        if (GleicherName(art.Name, name)) return &art;
    return nullptr;
}

bool IstAbschnitt(TElement id) {
    return id == TElement::Thead || id == TElement::Tbody || id == TElement::Tfoot;
}

// Qt's QTextHtmlParserNode::allowedInContext.
bool Erlaubt(TElement id, TElement eltern) {
    // The parent must satisfy these rules. For example, td is allowed only under tr, and body is
    // allowed anywhere except under head.
    switch (id) {
    case TElement::Dd:
    case TElement::Dt:
        return eltern == TElement::Dl;
    case TElement::Tr:
        return eltern == TElement::Table || IstAbschnitt(eltern);
    case TElement::Th:
    case TElement::Td:
        return eltern == TElement::Tr;
    case TElement::Thead:
    case TElement::Tbody:
    case TElement::Tfoot:
    case TElement::Caption:
        return eltern == TElement::Table;
    case TElement::Body:
        return eltern != TElement::Head;
    default:
        return true;
    }
}

// Elements that never stay open: Oeffnen never pushes them, and Schluss ignores their end tags.
bool OhneKinder(TElement id) {
    return id == TElement::Img || id == TElement::Hr || id == TElement::Br || id == TElement::Meta;
}

// A word as Qt's parseWord reads it; Anfang and Ende delimit its raw text.
struct TWort {
    // Anfang and Ende index into the checked text, and the quotes are not included. Ampersand and
    // NichtAscii record whether an entity could lie inside or whether case folding beyond ASCII
    // could apply.
    std::size_t Anfang = 0;
    std::size_t Ende = 0;
    bool Zitiert = false;
    bool Ampersand = false;
    bool NichtAscii = false;

    bool Leer() const { return Ende == Anfang; }
};

// The cell that last claimed a column: the row it started in, the rows it covers, and its full
// column span.
struct TSpanne {
    std::int64_t Zeile = 0;
    std::int64_t Zeilen = 0;
    std::int64_t Spalten = 0;
};

// One table's grid as Qt's importer lays it out: rows, and columns pushed right by cells that
// span rows from above.
struct TTabelle {
    // Gewicht is 2 to the power of the table's nesting level minus one. Zeile is -1 until the
    // first row. Spalten is the widest finished row, and SpaltenZeile is the width of the current
    // row so far. Gezaehlt is the weighted area already held in m.Zellen.
    std::uint64_t Gewicht = 1;
    std::int64_t Zeile = -1;
    std::uint64_t Spalten = 0;
    std::uint64_t SpaltenZeile = 0;
    std::uint64_t Gezaehlt = 0;
    std::vector<TSpanne> Spannen;
};

// Name points into the checked text or into a literal for inserted nodes. Tabellen is the table
// nesting level, and Tabelle indexes FTabellen, or is -1 when the node belongs to no counted
// table.
struct TKnoten {
    std::u16string_view Name;
    std::uint64_t Wert = 0;
    TElement Id = TElement::Unbekannt;
    TAnzeige Anzeige = TAnzeige::Inline;
    bool Bricht = false;
    std::uint32_t Tabellen = 0;
    std::int32_t Tabelle = -1;
};

// Cap for colspan and rowspan values, so that the column arithmetic stays within 64 bits.
constexpr std::int64_t MaxSpanne = 1000000000;

// Products that saturate instead of wrapping; the sums of them stay far below 2^63.
std::uint64_t Mal(std::uint64_t a, std::uint64_t b) {
    // Saturates at 2^40. For example, Mal(2^30, 2^20) gives 2^40, because 2^20 is larger than 2^40
    // / 2^30 = 1024.
    constexpr std::uint64_t grenze = std::uint64_t{1} << 40;
    if (a != 0 && b > grenze / a) return grenze;
    return a * b;
}

// One pass over one text. FStapel[0] is a root node that is never popped: Schluss stops above
// index 0, and Oeffnen keeps at least p + 1 = 1 entries.
class TPruefung {
public:
    TPruefung(std::u16string_view text, const TSeitenGrenzen& grenzen)
        : s(text), n(text.size()), g(grenzen) {
        // Room for the depth bound plus the root and an inserted table and row, capped at 4096 so
        // that a large bound allocates nothing big up front.
        FStapel.reserve(std::min<std::size_t>(g.Tiefe + 3, 4096));
        FStapel.push_back(TKnoten{});
    }

    TSeitenBefund Html() {
        m.Zeichen = n;
        // An oversized text is rejected before parsing, so in that case only Zeichen is filled in
        // the measures.
        if (n > g.Zeichen) return TSeitenBefund::ZuGross;
        while (pos < n && b == TSeitenBefund::Ok) {
            const char16_t c = s[pos++];
            if (c == u'<')
                Tag();
            else
                Text(c);
        }
        AufwandPruefen();
        return b;
    }

    TSeitenBefund Klartext() {
        m.Zeichen = n;
        if (n > g.Zeichen) return TSeitenBefund::ZuGross;
        for (pos = 0; pos < n && b == TSeitenBefund::Ok; ++pos) {
            // Each line break counts as one element, so a text of 5000 lines can fail the element
            // bound.
            if (s[pos] == u'\n') Zaehlen(m.Elemente, g.Elemente, TSeitenBefund::ZuVieleElemente);
            TextZeichen(s[pos]);
        }
        // Each line costs 2, the same as an element at depth 0 (2 + 0/8).
        FElementAufwand = 2 * m.Elemente;
        AufwandPruefen();
        return b;
    }

    const TSeitenMasse& Masse() const { return m; }

private:
    // Qt's work for each kind, in microseconds, as measured with Qt 6.4 on this project's build
    // machine (bench/info_bench.cpp): an element 2 plus an eighth of its depth, a table cell 60
    // for each time it is laid out, a list item 17, four characters of text 3, twelve units of
    // style work 1.
    void AufwandPruefen() {
        // Worked example: 1000 elements at depth 8 cost 3 each, giving 3000; 10 cells give 600;
        // 4000 visible characters give 3 * 4000 / 4 = 3000. The total is 6600, to be compared with
        // g.Aufwand.
        m.Aufwand = FElementAufwand + 60 * m.Zellen + 17 * std::uint64_t{m.Listenpunkte} +
                    3 * std::uint64_t{m.Textzeichen} / 4 + m.Stilaufwand / 12;
        if (m.Aufwand > g.Aufwand) Fehler(TSeitenBefund::ZuAufwendig);
    }

    void Fehler(TSeitenBefund befund) {
        // Only the first failure is kept. Every loop checks b, so parsing stops soon after it.
        if (b == TSeitenBefund::Ok) b = befund;
    }

    void Zaehlen(std::size_t& wert, std::size_t grenze, TSeitenBefund befund) {
        // The count is raised before the comparison: with a bound of 10, the eleventh item fails,
        // and the measure then reads 11.
        if (++wert > grenze) Fehler(befund);
    }

    bool Vorne(char16_t c, std::size_t voraus = 0) const {
        return pos + voraus < n && s[pos + voraus] == c;
    }

    void LeerUeberspringen() {
        while (pos < n && IstLeer(s[pos]) && s[pos] != 0x2029)
            ++pos;
    }

    TKnoten& Oben() { return FStapel.back(); }

    // Text under a hidden node (head, style, title and the like) counts neither as text nor as
    // word length.
    void TextZeichen(char16_t c) {
        if (Oben().Anzeige == TAnzeige::Keine) return;
        Zaehlen(m.Textzeichen, g.Textzeichen, TSeitenBefund::ZuVielText);
        if (IstUmbruch(c)) {
            FWort = 0;
        } else {
            ++FWort;
            m.Wortlaenge = std::max(m.Wortlaenge, FWort);
            if (FWort > g.Wortlaenge) Fehler(TSeitenBefund::ZuLangesWort);
        }
    }

    void Text(char16_t c) {
        // Text right behind a style element's tag is its style sheet.
        if (FLetzterIstStil && (c == u'{' || c == u',' || c == u':' || c == u'&')) ++FStilText;
        TextZeichen(c);
    }

    TWort Wort() {
        TWort w;
        const auto merken = [&w](char16_t c) {
            if (c == u'&') w.Ampersand = true;
            if (c > 0x7f) w.NichtAscii = true;
        };
        // A quoted word starts after its quote. Without a closing quote it runs to the end of the
        // text.
        if (Vorne(u'"') || Vorne(u'\'')) {
            const char16_t zeichen = s[pos++];
            w.Zitiert = true;
            w.Anfang = pos;
            while (pos < n) {
                const char16_t c = s[pos++];
                // Qt does not end a single-quoted word at a quote behind a backslash.
                if (c == zeichen && (zeichen == u'"' || s[pos - 2] != u'\\')) {
                    w.Ende = pos - 1;
                    return w;
                }
                merken(c);
            }
            w.Ende = pos;
            return w;
        }
        w.Anfang = pos;
        while (pos < n) {
            const char16_t c = s[pos];
            // An unquoted word ends at '>', "/>", '<', '=' or any blank, so "<td/>" yields the
            // name "td".
            if (c == u'>' || (c == u'/' && Vorne(u'>', 1)) || c == u'<' || c == u'=' || IstLeer(c))
                break;
            merken(c);
            ++pos;
        }
        w.Ende = pos;
        return w;
    }

    std::u16string_view Roh(const TWort& w) const { return s.substr(w.Anfang, w.Ende - w.Anfang); }

    // A name Qt would lower-case or decode into something else is not guessed at.
    bool Eindeutig(const TWort& w) {
        // A quoted name, a name with '&' or a non-ASCII name fails the whole check as Mehrdeutig,
        // rather than being skipped.
        if (w.Zitiert || w.Ampersand || w.NichtAscii) {
            Fehler(TSeitenBefund::Mehrdeutig);
            return false;
        }
        return true;
    }

    // A span attribute as Qt's toInt reads it, never below what Qt would take.
    std::int64_t Spanne(const TWort& w) const {
        // A value that may contain an entity is taken at the maximum, as the worst case.
        if (w.Ampersand) return MaxSpanne;
        const std::u16string_view roh = Roh(w);
        std::size_t i = 0;
        // Examples: "  +12px" gives 12, "-3" gives 1, "abc" gives 1, and "99999999999" is clamped
        // to MaxSpanne.
        while (i < roh.size() && (IstLeer(roh[i]) || roh[i] == u'+'))
            ++i;
        if (i < roh.size() && roh[i] == u'-') return 1;
        std::int64_t wert = 0;
        for (; i < roh.size() && roh[i] >= u'0' && roh[i] <= u'9'; ++i)
            wert = std::min(MaxSpanne, wert * 10 + (roh[i] - u'0'));
        return std::max<std::int64_t>(1, wert);
    }

    void Tag() {
        LeerUeberspringen();
        if (Vorne(u'!')) {
            Ausruf();
            return;
        }
        if (Vorne(u'/')) {
            Schluss();
            return;
        }
        const TWort name = Wort();
        if (!Eindeutig(name)) return;
        std::int64_t spalten = 1;
        std::int64_t zeilen = 1;
        // Attributes are read only when a blank follows the name, so "<td/>" keeps spans of 1.
        if (pos < n && IstLeer(s[pos])) Attribute(spalten, zeilen);
        bool geschlossen = false;
        // Any '/' left before '>' marks the tag as self-closing, so its node is counted but not
        // kept open.
        while (pos < n && s[pos] != u'>') {
            if (s[pos] == u'/') geschlossen = true;
            ++pos;
        }
        ++pos;
        Oeffnen(Roh(name), geschlossen, spalten, zeilen);
    }

    void Attribute(std::int64_t& spalten, std::int64_t& zeilen) {
        while (pos < n) {
            LeerUeberspringen();
            if (Vorne(u'>') || Vorne(u'/')) break;
            const TWort schluessel = Wort();
            // An empty key, for example at '=' or '<', ends the reading; Tag then skips everything
            // up to '>'.
            if (schluessel.Leer()) break;
            // An entity could spell any name, a span among them.
            if (schluessel.Ampersand) {
                Fehler(TSeitenBefund::Mehrdeutig);
                return;
            }
            LeerUeberspringen();
            // A key without a value is skipped; the loop goes on with the next key.
            if (!Vorne(u'=')) continue;
            ++pos;
            LeerUeberspringen();
            const TWort wert = Wort();
            if (wert.Leer()) continue;
            const std::u16string_view name = Roh(schluessel);
            // Repeated span attributes take the largest value: colspan=2 colspan=5 gives 5.
            if (GleicherName(name, u"colspan")) spalten = std::max(spalten, Spanne(wert));
            if (GleicherName(name, u"rowspan")) zeilen = std::max(zeilen, Spanne(wert));
        }
    }

    // "<!--" comments and other declarations; Qt drops the blanks behind them, which are
    // counted as text all the same.
    void Ausruf() {
        ++pos;
        // A "<!--" comment ends at the next "-->", or at the end of the text when none follows.
        // Other declarations end at the first '>'.
        if (Vorne(u'-') && Vorne(u'-', 1)) {
            pos += 2;
            const std::size_t ende = s.find(u"-->", pos);
            pos = ende == std::u16string_view::npos ? n : ende + 3;
        } else {
            while (pos < n && s[pos++] != u'>') {
            }
        }
        while (pos < n && IstLeer(s[pos]) && s[pos] != 0x2029) {
            // These blanks add to the text count but not to the current word.
            if (Oben().Anzeige != TAnzeige::Keine)
                Zaehlen(m.Textzeichen, g.Textzeichen, TSeitenBefund::ZuVielText);
            ++pos;
        }
    }

    void Schluss() {
        // Every end tag right behind a style element's text makes Qt read it as a style sheet
        // once more.
        if (FLetzterIstStil) {
            // Each end tag adds to the weight, including unmatched ones, because FLetzterIstStil
            // is cleared only when an element is popped or opened.
            FStilGewicht += 2 + FStilText;
        }
        ++pos;
        const TWort name = Wort();
        while (pos < n && s[pos++] != u'>') {
        }
        // An empty name is ignored. An ambiguous name is ignored as well, after Eindeutig has
        // already failed the check.
        if (!Eindeutig(name) || name.Leer()) return;
        const std::u16string_view roh = Roh(name);
        const TElementArt* art = ArtVon(roh);
        // End tags of empty elements change nothing that is measured here.
        if (art != nullptr && OhneKinder(art->Id)) return;
        const std::uint64_t wert = NamensWert(roh);
        // Searches from the top of the stack. For example, with root, body, p and b open, "</P>"
        // pops both p and b, while an end tag that matches nothing changes nothing.
        for (std::size_t i = FStapel.size() - 1; i > 0; --i) {
            if (FStapel[i].Wert == wert && GleicherName(FStapel[i].Name, roh)) {
                // Closing a block or table element ends the word that is being counted.
                if (FStapel[i].Bricht) FWort = 0;
                FStapel.resize(i);
                FLetzterIstStil = false;
                return;
            }
        }
    }

    void Oeffnen(std::u16string_view name, bool geschlossen, std::int64_t spalten,
                 std::int64_t zeilen) {
        FLetzterIstStil = false;
        // Counted first, so "<>" and tags reached after a failure still raise the element count.
        Zaehlen(m.Elemente, g.Elemente, TSeitenBefund::ZuVieleElemente);
        // "<>" leaves a node without a name, which never takes children.
        if (name.empty() || b != TSeitenBefund::Ok) return;
        const TElementArt* art = ArtVon(name);
        const TElement id = art != nullptr ? art->Id : TElement::Unbekannt;
        std::size_t p = FStapel.size() - 1;

        // Stray cells and rows get a table (and row) inserted around them.
        if (id == TElement::Td) {
            std::size_t q = p;
            while (q > 0 && FStapel[q].Id != TElement::Tr)
                --q;
            if (q == 0) {
                Einfuegen(u"table", TElement::Table, 1, 1);
                Einfuegen(u"tr", TElement::Tr, 1, 1);
                p = FStapel.size() - 1;
            }
        } else if (id == TElement::Tr) {
            std::size_t q = p;
            while (q > 0 && FStapel[q].Id != TElement::Table)
                --q;
            if (q == 0) {
                Einfuegen(u"table", TElement::Table, 1, 1);
                p = FStapel.size() - 1;
            }
        }
        if (b != TSeitenBefund::Ok) return;
        // A paragraph closes an open paragraph with only inline elements in between.
        if (id == TElement::P) {
            std::size_t q = p;
            // Walks down past inline nodes. For example, in "<p>a<b>b<p>" the nearest block under
            // b is the first p, so the new p becomes its sibling and b is closed.
            while (q > 0 && FStapel[q].Anzeige != TAnzeige::Block)
                --q;
            if (q > 0 && FStapel[q].Id == TElement::P) p = q;
        }
        // An li directly on top of an li, or a p directly on top of a p, becomes its sibling.
        if ((id == TElement::P || id == TElement::Li) && FStapel[p].Id == id) --p;
        // Walks down to the nearest parent that may hold the element. With root, table, tr and td
        // open, a new tr passes td and tr and stops at table, so it becomes the next row.
        while ((p > 0 && !Erlaubt(id, FStapel[p].Id)) || OhneKinder(FStapel[p].Id))
            --p;
        // Truncating the stack implicitly closes every node above the chosen parent.
        FStapel.resize(p + 1);

        TKnoten knoten;
        knoten.Name = name;
        knoten.Wert = NamensWert(name);
        knoten.Id = id;
        if (art != nullptr) {
            knoten.Anzeige = art->Anzeige;
            knoten.Bricht = art->Anzeige == TAnzeige::Block || art->Anzeige == TAnzeige::Tabelle;
        }
        // A void or self-closed element is measured like any other, but it never stays on the
        // stack.
        const bool leer = OhneKinder(id) || geschlossen;
        Knoten(knoten, spalten, zeilen, !leer, true);
        // br, hr and every opened block or table element end the current word.
        if (id == TElement::Br || id == TElement::Hr || (!leer && knoten.Bricht)) FWort = 0;
        if (!leer && id == TElement::Style) {
            FLetzterIstStil = true;
            FStilText = 0;
        }
    }

    void Einfuegen(std::u16string_view name, TElement id, std::int64_t spalten,
                   std::int64_t zeilen) {
        Zaehlen(m.Elemente, g.Elemente, TSeitenBefund::ZuVieleElemente);
        TKnoten knoten;
        knoten.Name = name;
        knoten.Wert = NamensWert(name);
        knoten.Id = id;
        // Qt gives the inserted nodes the default display mode, not even a hidden parent's.
        knoten.Anzeige = TAnzeige::Inline;
        Knoten(knoten, spalten, zeilen, true, false);
    }

    // Adds a node below the top of the stack, and keeps it there when it may take children.
    void Knoten(TKnoten knoten, std::int64_t spalten, std::int64_t zeilen, bool oeffnen,
                bool erbtVerborgen) {
        const TKnoten& eltern = Oben();
        if (erbtVerborgen && eltern.Anzeige == TAnzeige::Keine) knoten.Anzeige = TAnzeige::Keine;
        // The depth is the stack size before the push. The root counts, so a child of the root has
        // depth 1.
        const std::size_t tiefe = FStapel.size();
        m.Tiefe = std::max(m.Tiefe, tiefe);
        if (tiefe > g.Tiefe) Fehler(TSeitenBefund::ZuTief);
        // Qt gathers the style rules of the element and all its ancestors.
        m.Stilaufwand += static_cast<std::uint64_t>(tiefe) * FStilGewicht;
        FElementAufwand += 2 + tiefe / 8;
        if (m.Stilaufwand > g.Stilaufwand) Fehler(TSeitenBefund::ZuVielStil);
        knoten.Tabellen = eltern.Tabellen;

        switch (knoten.Id) {
        case TElement::Table:
            knoten.Tabellen = eltern.Tabellen + 1;
            m.Tabellentiefe = std::max<std::size_t>(m.Tabellentiefe, knoten.Tabellen);
            // A table that is nested too deep fails the check and gets no grid record.
            if (knoten.Tabellen > g.Tabellentiefe) {
                Fehler(TSeitenBefund::ZuVieleTabellen);
                break;
            }
            knoten.Tabelle = static_cast<std::int32_t>(FTabellen.size());
            FTabellen.push_back(TTabelle{});
            // The weight doubles with each nesting level: 1 at the top level, 2 inside one table,
            // 4 inside two. It is capped at 2^62.
            FTabellen.back().Gewicht = std::uint64_t{1}
                                       << std::min<std::uint32_t>(knoten.Tabellen - 1, 62);
            break;
        case TElement::Thead:
        case TElement::Tbody:
        case TElement::Tfoot:
            if (eltern.Id == TElement::Table) knoten.Tabelle = eltern.Tabelle;
            break;
        case TElement::Tr:
            if (eltern.Id == TElement::Table || IstAbschnitt(eltern.Id)) {
                knoten.Tabelle = eltern.Tabelle;
                // A row is counted only when it sits directly under its table or under a section
                // of it. An inserted table always qualifies.
                if (knoten.Tabelle >= 0) ZeileBeginnen(FTabellen[knoten.Tabelle]);
            }
            break;
        case TElement::Td:
        case TElement::Th:
            // Cells count only directly under a counted row; otherwise they are measured just as
            // elements.
            if (eltern.Id == TElement::Tr && eltern.Tabelle >= 0)
                Zelle(FTabellen[eltern.Tabelle], spalten, zeilen);
            break;
        case TElement::Li:
            Zaehlen(m.Listenpunkte, g.Listenpunkte, TSeitenBefund::ZuVieleListenpunkte);
            break;
        default:
            break;
        }
        // Nodes that arrive after a failure are not pushed, so the stack stays within the depth
        // bound.
        if (oeffnen && b == TSeitenBefund::Ok) FStapel.push_back(knoten);
    }

    void ZeileBeginnen(TTabelle& t) {
        // The finished row's width counts toward Spalten only if a row existed before (Zeile >=
        // 0). An empty row still adds a row to the grid area.
        if (t.Zeile >= 0) t.Spalten = std::max(t.Spalten, t.SpaltenZeile);
        ++t.Zeile;
        t.SpaltenZeile = 0;
        Flaeche(t);
    }

    void Zelle(TTabelle& t, std::int64_t spalten, std::int64_t zeilen) {
        std::uint64_t spalte = t.SpaltenZeile;
        // Skips columns still covered by a rowspan from an earlier row. For example, a cell with
        // rowspan=2 and colspan=2 in row 0 fills Spannen[0] and Spannen[1] with {0,2,2}. In row 1
        // the first cell finds 0 + 2 > 1, jumps to column 2 and ends at column 3, giving an area
        // of 3 * 2 = 6.
        while (spalte < t.Spannen.size()) {
            const TSpanne& sp = t.Spannen[spalte];
            if (sp.Zeile + sp.Zeilen <= t.Zeile) break;
            spalte += static_cast<std::uint64_t>(sp.Spalten);
        }
        const std::uint64_t neu = spalte + static_cast<std::uint64_t>(spalten);
        t.SpaltenZeile = neu;
        // Measured before the grid grows, so that it never outgrows the bound.
        if (!Flaeche(t)) return;
        if (t.Spannen.size() < neu) t.Spannen.resize(neu);
        for (std::uint64_t i = spalte; i < neu; ++i)
            t.Spannen[i] = TSpanne{t.Zeile, zeilen, spalten};
    }

    // Updates the weighted cell count with the table's grid so far.
    bool Flaeche(TTabelle& t) {
        // The width is the larger of the finished rows and the current row. For example, in a
        // table nested once (weight 2), 3 columns by 4 rows count as 24.
        const std::uint64_t spalten = std::max(t.Spalten, t.SpaltenZeile);
        const std::uint64_t zeilen = static_cast<std::uint64_t>(t.Zeile + 1);
        const std::uint64_t flaeche = Mal(Mal(spalten, zeilen), t.Gewicht);
        // Replaces this table's earlier contribution instead of adding to it, so each table is
        // counted once at its current size.
        m.Zellen = m.Zellen - t.Gezaehlt + flaeche;
        t.Gezaehlt = flaeche;
        if (m.Zellen > g.Zellen) {
            Fehler(TSeitenBefund::ZuVieleTabellen);
            return false;
        }
        return true;
    }

    std::u16string_view s;
    std::size_t n;
    std::size_t pos = 0;
    // Held by reference: the bounds must outlive the check.
    const TSeitenGrenzen& g;
    TSeitenMasse m;
    TSeitenBefund b = TSeitenBefund::Ok;
    // Open nodes from the root upward. Each is popped by a matching end tag or by Oeffnen's
    // truncation.
    std::vector<TKnoten> FStapel;
    // Every table seen, in order of opening. Entries are never removed, because TKnoten::Tabelle
    // indexes into this list.
    std::vector<TTabelle> FTabellen;
    std::size_t FWort = 0;
    // True from an opened style element until the next element opens or a matching end tag pops an
    // element.
    bool FLetzterIstStil = false;
    std::uint64_t FStilText = 0;
    // Grows with each end tag counted in Schluss and is never reset, so every later element at
    // depth d adds d times this weight to the style work.
    std::uint64_t FStilGewicht = 0;
    std::uint64_t FElementAufwand = 0;
};

} // namespace

// masse is optional. When given, it receives the counts reached so far, including those from a
// pass that failed.
TSeitenBefund HtmlPruefen(std::u16string_view html, const TSeitenGrenzen& grenzen,
                          TSeitenMasse* masse) {
    TPruefung pruefung(html, grenzen);
    const TSeitenBefund befund = pruefung.Html();
    if (masse != nullptr) *masse = pruefung.Masse();
    return befund;
}

// The same as HtmlPruefen, but for text without tags: line breaks stand for elements, and there
// are no tables, lists or style sheets.
TSeitenBefund TextPruefen(std::u16string_view text, const TSeitenGrenzen& grenzen,
                          TSeitenMasse* masse) {
    TPruefung pruefung(text, grenzen);
    const TSeitenBefund befund = pruefung.Klartext();
    if (masse != nullptr) *masse = pruefung.Masse();
    return befund;
}

} // namespace velorin
