// Bounds for what the rich-text views of the "Info" dialog may be given. Qt's HTML import and
// text layout cost grows far faster than the text for some structures (nested tables double the
// layout work with every level, nesting multiplies the style work, very deep nesting overflows the
// stack), so a page is measured here first, without Qt, and refused beyond the bounds.
//
// The check follows the way Qt 6 reads HTML: its tokens (tags, quoted attribute values, comments)
// and the tree its parser builds (implicitly closed paragraphs and list items, table rows and cells
// that move to their table, tables inserted around stray cells), so that what is measured is what
// Qt will build. Where a page could be read in more than one way it is refused.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace velorin {

struct TSeitenGrenzen {
    // UTF-16 code units of the whole page.
    std::size_t Zeichen = 256 * 1024;
    // Characters of shown text (not counting head, title, style and script content).
    std::size_t Textzeichen = 64 * 1024;
    // Opened elements, including those Qt inserts around stray table rows and cells.
    std::size_t Elemente = 4000;
    // Elements open at once.
    std::size_t Tiefe = 64;
    // Tables open at once.
    std::size_t Tabellentiefe = 6;
    // Table cells of all tables (rows times columns), each counted 2^(n-1) times inside n tables.
    std::uint64_t Zellen = 1200;
    std::size_t Listenpunkte = 1000;
    // Longest run of shown text without a blank or a line break, which the layout cannot wrap
    // cheaply.
    std::size_t Wortlaenge = 2000;
    // Style-sheet work: for every element, its depth times the style rules, selectors and
    // declarations known at that point.
    std::uint64_t Stilaufwand = 500000;
    // All of it together, as an estimate of Qt's work in microseconds (see Aufwand in the
    // implementation for the weights); each bound above alone stays within it.
    std::uint64_t Aufwand = 100000;
};

enum class TSeitenBefund {
    Ok,
    ZuGross,
    ZuVielText,
    ZuVieleElemente,
    ZuTief,
    ZuVieleTabellen,
    ZuVieleListenpunkte,
    ZuLangesWort,
    ZuVielStil,
    ZuAufwendig,
    // A tag or attribute name Qt would read differently from plain ASCII text (entities,
    // quotes, other scripts); no real page has one.
    Mehrdeutig,
};

// What was measured, up to the point where a bound was exceeded.
struct TSeitenMasse {
    std::size_t Zeichen = 0;
    std::size_t Textzeichen = 0;
    std::size_t Elemente = 0;
    std::size_t Tiefe = 0;
    std::size_t Tabellentiefe = 0;
    std::uint64_t Zellen = 0;
    std::size_t Listenpunkte = 0;
    std::size_t Wortlaenge = 0;
    std::uint64_t Stilaufwand = 0;
    std::uint64_t Aufwand = 0;
};

// An HTML page as Qt's rich-text import reads it. Runs in time linear in the page.
TSeitenBefund HtmlPruefen(std::u16string_view html, const TSeitenGrenzen& grenzen = {},
                          TSeitenMasse* masse = nullptr);

// Plain text as shown line by line; every line counts as an element.
TSeitenBefund TextPruefen(std::u16string_view text, const TSeitenGrenzen& grenzen = {},
                          TSeitenMasse* masse = nullptr);

} // namespace velorin
