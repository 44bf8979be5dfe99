/*
 * Validates a whole help file image in memory before chmlib touches it. ChmPruefen runs four steps
 * in a fixed order, each feeding the next. The ITSF file header gives the directory range and
 * content start, and the ITSP directory header gives chunk size, count and root. Every chunk is
 * then parsed into listing entries and index links, and finally every entry's range and the
 * compression metadata are checked. All reads go through TBytes, which bounds each one. The entry
 * list is handed out only when every step succeeds.
 */
#include "help/ChmPruefung.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace velorin {

namespace {

// Header lengths of the version 2 and 3 file headers and of the directory header; the file must
// hold at least the version 3 length.
constexpr std::uint64_t ItsfV2Laenge = 0x58;
constexpr std::uint64_t ItsfV3Laenge = 0x60;
constexpr std::uint64_t ItspLaenge = 0x54;
// Header sizes of listing and index chunks; entries start right after them.
constexpr std::uint32_t PmglKopf = 0x14;
constexpr std::uint32_t PmgiKopf = 0x08;
// Allowed range of the directory chunk length.
constexpr std::uint32_t BlockMin = 0x20;
constexpr std::uint32_t BlockMax = 0x10000;
constexpr std::uint64_t PfadMax = 512;       // chmlib's name buffer
constexpr std::uint64_t LzxRahmen = 0x8000;  // output of one compressed block
constexpr std::uint64_t LzxReserve = 6144;   // chmlib's slack for one compressed block
constexpr std::uint64_t RuecksetzMax = 1024; // blocks decompressed at most for one read
// Upper bound on the number of directory chunks, which also bounds the node array in
// VerzeichnisLesen.
constexpr std::uint64_t ChunksMax = 1u << 16;
constexpr std::size_t EintraegeMax = 1u << 17; // listing entries and index links together

constexpr std::string_view NameInhalt = "::DataSpace/Storage/MSCompressed/Content";
constexpr std::string_view NameSteuerung = "::DataSpace/Storage/MSCompressed/ControlData";
constexpr std::string_view NameRuecksetz = "::DataSpace/Storage/MSCompressed/Transform/"
                                           "{7FC28940-9D31-11D0-9B27-00A0C91E9C7C}/InstanceData/"
                                           "ResetTable";

// Bounds-checked little-endian view of the file. Every reader fails rather than reading past the
// end, except Zeiger, which callers use only for ranges already known to lie inside.
class TBytes {
public:
    explicit TBytes(std::string_view d) : d_(d) {}
    std::uint64_t Groesse() const { return d_.size(); }
    // Written as n <= size - pos so that pos + n cannot overflow.
    bool Enthaelt(std::uint64_t pos, std::uint64_t n) const {
        return pos <= d_.size() && n <= d_.size() - pos;
    }
    // Example: the bytes 01 02 03 04 give 0x04030201.
    bool U32(std::uint64_t pos, std::uint32_t& v) const {
        if (!Enthaelt(pos, 4)) return false;
        v = 0;
        for (int i = 3; i >= 0; --i)
            v = (v << 8) | Byte(pos + i);
        return true;
    }
    bool U64(std::uint64_t pos, std::uint64_t& v) const {
        if (!Enthaelt(pos, 8)) return false;
        v = 0;
        for (int i = 7; i >= 0; --i)
            v = (v << 8) | Byte(pos + i);
        return true;
    }
    bool Gleich(std::uint64_t pos, std::string_view s) const {
        return Enthaelt(pos, s.size()) && d_.substr(pos, s.size()) == s;
    }
    const unsigned char* Zeiger(std::uint64_t pos) const {
        return reinterpret_cast<const unsigned char*>(d_.data()) + pos;
    }

private:
    unsigned char Byte(std::uint64_t pos) const { return static_cast<unsigned char>(d_[pos]); }
    std::string_view d_;
};

// The variable-length integer of the directory, read as chmlib reads it, never past end.
bool EncInt(const unsigned char*& p, const unsigned char* end, std::uint64_t& wert) {
    wert = 0;
    // Takes 7-bit groups, most significant first, while the high bit is set: 0x81 0x00 gives 128.
    // Running into end, or a ninth byte with the high bit still set, fails.
    for (int i = 0; i < 9; ++i) {
        if (p >= end) return false;
        const unsigned char b = *p++;
        wert = (wert << 7) | (b & 0x7fu);
        if (b < 0x80) return true;
    }
    return false;
}

bool NameLesen(const unsigned char*& p, const unsigned char* end, std::string& name) {
    std::uint64_t n = 0;
    // The length must fit both chmlib's name buffer and the rest of the chunk. The name stops at
    // its first NUL, but p still skips all n bytes.
    if (!EncInt(p, end, n) || n > PfadMax || n > static_cast<std::uint64_t>(end - p)) return false;
    const char* anfang = reinterpret_cast<const char*>(p);
    name.assign(anfang, std::find(anfang, anfang + n, '\0'));
    p += n;
    return true;
}

// Only ASCII letters are folded; all other bytes must match exactly.
bool GleichOhneGross(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        auto k = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
        if (k(a[i]) != k(b[i])) return false;
    }
    return true;
}

// Unsigned wraparound makes the sum smaller than a exactly when it overflowed.
bool Summe(std::uint64_t a, std::uint64_t b, std::uint64_t& s) {
    s = a + b;
    return s >= a;
}

// a + b + c <= grenze without overflow.
bool Passt(std::uint64_t a, std::uint64_t b, std::uint64_t c, std::uint64_t grenze) {
    std::uint64_t s = 0;
    return Summe(a, b, s) && Summe(s, c, s) && s <= grenze;
}

// Sets the message and returns false, so each failure is a single return.
bool Fehler(std::string& fehler, const char* text) {
    fehler = text;
    return false;
}

// One directory chunk: whether it is an index chunk, and the chunk numbers its entries point to.
struct TKnoten {
    bool Index = false;
    std::vector<std::uint32_t> Kinder;
};

// No chain of index chunks leads back to itself, so chmlib's descent ends.
bool KreisFrei(const std::vector<TKnoten>& knoten, std::uint32_t wurzel) {
    // Iterative depth-first search with three colours: reaching a chunk still on the stack means a
    // cycle. Finished chunks are not revisited, so shared subtrees cost one visit.
    enum : unsigned char { Neu, Offen, Fertig };
    std::vector<unsigned char> farbe(knoten.size(), Neu);
    std::vector<std::pair<std::uint32_t, std::size_t>> stapel{{wurzel, 0}};
    farbe[wurzel] = Offen;
    while (!stapel.empty()) {
        // The reference is used only before emplace_back, which may move the stack's storage.
        auto& [k, i] = stapel.back();
        if (i == knoten[k].Kinder.size()) {
            farbe[k] = Fertig;
            stapel.pop_back();
            continue;
        }
        const std::uint32_t kind = knoten[k].Kinder[i++];
        // Listing chunks end the descent, so only links to index chunks are followed.
        if (!knoten[kind].Index || farbe[kind] == Fertig) continue;
        if (farbe[kind] == Offen) return false;
        farbe[kind] = Offen;
        stapel.emplace_back(kind, 0);
    }
    return true;
}

// Aktiv is set only after all three compression objects have passed; Unkomprimiert bounds the
// entries in compressed space.
struct TKompression {
    bool Aktiv = false;
    std::uint64_t Unkomprimiert = 0;
};

// Control data and reset table as chmlib's open reads them; every value chmlib later divides by,
// allocates or seeks with must be sane.
bool KompressionPruefen(const TBytes& b, std::uint64_t daten, const TChmEintrag& inhalt,
                        const TChmEintrag& steuerung, const TChmEintrag& ruecksetz, TKompression& k,
                        std::string& fehler) {
    // These objects are read straight from the file, so they must be in section 0;
    // EintraegePruefen has already bounded their ranges before calling.
    if (inhalt.Bereich != 0 || steuerung.Bereich != 0 || ruecksetz.Bereich != 0)
        return Fehler(fehler, "Kompressionsangaben liegen im komprimierten Bereich");

    // Control data.
    if (steuerung.Laenge < 0x18 || steuerung.Laenge > 256)
        return Fehler(fehler, "Kompressionsangaben haben eine falsche Länge");
    // The signature sits at offset 4, followed by the version and three 32-bit values at 8, 12, 16
    // and 20.
    const std::uint64_t s = daten + steuerung.Start;
    std::uint32_t version = 0, intervall = 0, fenster = 0, jeRuecksetz = 0;
    if (!b.Gleich(s + 4, "LZXC") || !b.U32(s + 8, version) || !b.U32(s + 12, intervall) ||
        !b.U32(s + 16, fenster) || !b.U32(s + 20, jeRuecksetz))
        return Fehler(fehler, "Kompressionsangaben sind unlesbar");
    std::uint64_t iv = intervall, fe = fenster;
    // Version 2 stores both sizes in units of 0x8000 bytes.
    if (version == 2) {
        iv *= 0x8000;
        fe *= 0x8000;
    }
    const bool zweierpotenz = fe != 0 && (fe & (fe - 1)) == 0;
    // The window must be a power of two from 2^15 to 2^21. The interval must be a non-zero
    // multiple of half the window that fits in 32 bits, and jeRuecksetz must not be 0.
    if (!zweierpotenz || fe < (1u << 15) || fe > (1u << 21) || iv == 0 || iv > 0xffffffffu ||
        iv % (fe / 2) != 0 || jeRuecksetz == 0)
        return Fehler(fehler, "Kompressionsangaben sind ungültig");
    // Example: version 2 with interval 2 and window 2 gives iv and fe of 0x10000. Then 0x10000 /
    // 0x8000 = 2, and times jeRuecksetz 1 that is 2, under 1024. The product cannot overflow,
    // since the quotient is at most 2^18.
    if (iv / (fe / 2) * jeRuecksetz > RuecksetzMax)
        return Fehler(fehler, "Kompressionsangaben sind ungültig");

    // Reset table.
    if (ruecksetz.Laenge < 0x28) return Fehler(fehler, "Blocktabelle ist zu kurz");
    const std::uint64_t r = daten + ruecksetz.Start;
    std::uint32_t rVersion = 0, bloecke = 0, tabelle = 0;
    std::uint64_t unkomprimiert = 0, komprimiert = 0, blockLaenge = 0;
    // Version at 0, block count at 4, table offset at 12, then the uncompressed length, compressed
    // length and block length as 64-bit values at 16, 24 and 32.
    if (!b.U32(r, rVersion) || !b.U32(r + 4, bloecke) || !b.U32(r + 12, tabelle) ||
        !b.U64(r + 16, unkomprimiert) || !b.U64(r + 24, komprimiert) || !b.U64(r + 32, blockLaenge))
        return Fehler(fehler, "Blocktabelle ist unlesbar");
    // The table of 8-byte block offsets must lie inside the reset table object.
    if (rVersion != 2 || blockLaenge != LzxRahmen ||
        tabelle + std::uint64_t{8} * bloecke > ruecksetz.Laenge)
        return Fehler(fehler, "Blocktabelle ist ungültig");
    // There may be no more output than the blocks can produce and no more compressed bytes than
    // the content holds. With zero blocks, the uncompressed length must be 0.
    if (unkomprimiert > std::uint64_t{bloecke} * LzxRahmen || komprimiert > inhalt.Laenge)
        return Fehler(fehler, "Blocktabelle passt nicht zum Inhalt");
    for (std::uint32_t i = 0; i < bloecke; ++i) {
        // A block ends where the next one begins, and the last one ends at the compressed length.
        // Example: with 3 blocks, block 2 runs from its offset up to komprimiert.
        std::uint64_t anfang = 0, ende = komprimiert;
        if (!b.U64(r + tabelle + std::uint64_t{8} * i, anfang) ||
            (i + 1 < bloecke && !b.U64(r + tabelle + std::uint64_t{8} * (i + 1), ende)))
            return Fehler(fehler, "Blocktabelle ist unlesbar");
        // Offsets must not decrease, a block may exceed 0x8000 bytes by at most the 6144-byte
        // slack, and no block may end past the content.
        if (ende < anfang || ende - anfang > LzxRahmen + LzxReserve || ende > inhalt.Laenge)
            return Fehler(fehler, "Blocktabelle ist ungültig");
    }
    k.Aktiv = true;
    k.Unkomprimiert = unkomprimiert;
    return true;
}

// Where the file header puts the directory and the content.
struct TDateiKopf {
    std::uint64_t VerzAnfang = 0;
    std::uint64_t VerzLaenge = 0;
    std::uint64_t DatenAnfang = 0;
};

// The directory's chunks as its header describes them.
struct TVerzeichnis {
    std::uint64_t ChunkAnfang = 0;
    std::uint64_t ChunkZahl = 0;
    std::uint32_t BlockLaenge = 0;
    std::int64_t Wurzel = 0;
};

// File header; chmlib always reads its longer form.
bool DateiKopfLesen(const TBytes& b, TDateiKopf& k, std::string& fehler) {
    std::uint32_t version = 0, kopf = 0;
    if (b.Groesse() < ItsfV3Laenge || !b.Gleich(0, "ITSF"))
        return Fehler(fehler, "keine Hilfe-Datei (Kennung fehlt)");
    // The size check above guarantees that these fixed-offset reads up to 0x60 succeed, so their
    // results are not tested.
    b.U32(4, version);
    b.U32(8, kopf);
    b.U64(0x48, k.VerzAnfang);
    b.U64(0x50, k.VerzLaenge);
    // Version 3 stores the content start at 0x58; version 2 places the content directly after the
    // directory.
    if (version == 3 && kopf == ItsfV3Laenge) {
        b.U64(0x58, k.DatenAnfang);
    } else if (version == 2 && kopf == ItsfV2Laenge) {
        if (!Summe(k.VerzAnfang, k.VerzLaenge, k.DatenAnfang))
            return Fehler(fehler, "Dateikopf ist ungültig");
    } else {
        return Fehler(fehler, "unbekannte Version der Hilfe-Datei");
    }
    // The directory must lie inside the file and hold at least its header; the content start may
    // equal the file size.
    if (!b.Enthaelt(k.VerzAnfang, k.VerzLaenge) || k.VerzLaenge < ItspLaenge ||
        k.DatenAnfang > b.Groesse())
        return Fehler(fehler, "Datei ist unvollständig");
    return true;
}

bool VerzeichnisKopfLesen(const TBytes& b, const TDateiKopf& k, TVerzeichnis& v,
                          std::string& fehler) {
    std::uint32_t itspVersion = 0, itspKopf = 0, wurzelRoh = 0, kopfRoh = 0;
    const std::uint64_t anfang = k.VerzAnfang;
    // The directory must begin with ITSP, version 1, and a 0x54-byte header.
    if (!b.Gleich(anfang, "ITSP") || !b.U32(anfang + 4, itspVersion) ||
        !b.U32(anfang + 8, itspKopf) || !b.U32(anfang + 0x10, v.BlockLaenge) ||
        !b.U32(anfang + 0x1c, wurzelRoh) || !b.U32(anfang + 0x20, kopfRoh) || itspVersion != 1 ||
        itspKopf != ItspLaenge)
        return Fehler(fehler, "Verzeichniskopf ist ungültig");
    if (v.BlockLaenge < BlockMin || v.BlockLaenge > BlockMax)
        return Fehler(fehler, "Verzeichniskopf ist ungültig");
    v.ChunkAnfang = anfang + ItspLaenge;
    // Trailing bytes shorter than one chunk are ignored. Example: 0x54 + 0x2100 directory bytes
    // with 0x1000-byte chunks make 2 chunks. VerzLaenge >= 0x54 was checked, so this cannot
    // underflow.
    v.ChunkZahl = (k.VerzLaenge - ItspLaenge) / v.BlockLaenge;
    const auto wurzelSigned = static_cast<std::int32_t>(wurzelRoh);
    // A negative value at 0x1c selects the value at 0x20 as the root; either way it must name an
    // existing chunk.
    v.Wurzel = wurzelSigned <= -1 ? static_cast<std::int32_t>(kopfRoh) : wurzelSigned;
    if (v.ChunkZahl == 0 || v.Wurzel < 0 || static_cast<std::uint64_t>(v.Wurzel) >= v.ChunkZahl)
        return Fehler(fehler, "Verzeichnis ist leer oder ungültig");
    if (v.ChunkZahl > ChunksMax) return Fehler(fehler, "Verzeichnis ist zu groß");
    return true;
}

// Every chunk: listing (PMGL) or index (PMGI), each entry wholly inside its chunk. The listing
// entries go to alle; the index links must lead from the root without a cycle.
bool VerzeichnisLesen(const TBytes& b, const TVerzeichnis& v, std::vector<TChmEintrag>& alle,
                      std::string& fehler) {
    std::vector<TKnoten> knoten(v.ChunkZahl);
    std::size_t verweise = 0;
    for (std::uint64_t c = 0; c < v.ChunkZahl; ++c) {
        // Every chunk lies inside the directory range, because ChunkZahl was derived from its
        // length.
        const std::uint64_t pos = v.ChunkAnfang + c * v.BlockLaenge;
        const unsigned char* anfang = b.Zeiger(pos);
        std::uint32_t frei = 0;
        // frei is the unused space at the chunk's end; entries run from the header to BlockLaenge
        // - frei.
        b.U32(pos + 4, frei);
        const bool liste = b.Gleich(pos, "PMGL");
        const bool index = b.Gleich(pos, "PMGI");
        if (!liste && !index) continue; // chmlib gives up on such a chunk
        const std::uint32_t kopfLaenge = liste ? PmglKopf : PmgiKopf;
        // Keeps the end of the entries at or after the end of the header.
        if (frei > v.BlockLaenge - kopfLaenge)
            return Fehler(fehler, "Verzeichnisblock ist ungültig");
        const unsigned char* p = anfang + kopfLaenge;
        const unsigned char* ende = anfang + (v.BlockLaenge - frei);
        knoten[c].Index = index;
        while (p < ende) {
            // Counts listing entries and index links over all chunks together, bounding memory and
            // time.
            if (++verweise > EintraegeMax) return Fehler(fehler, "Verzeichnis ist zu groß");
            std::string name;
            if (!NameLesen(p, ende, name)) return Fehler(fehler, "Verzeichniseintrag ist ungültig");
            if (liste) {
                TChmEintrag e;
                e.Pfad = std::move(name);
                // A listing entry is a name, section, start and length, each read without crossing
                // the chunk end.
                if (!EncInt(p, ende, e.Bereich) || !EncInt(p, ende, e.Start) ||
                    !EncInt(p, ende, e.Laenge))
                    return Fehler(fehler, "Verzeichniseintrag ist ungültig");
                alle.push_back(std::move(e));
            } else {
                std::uint64_t kind = 0;
                // Index links must name an existing chunk, so KreisFrei can use them as indices.
                if (!EncInt(p, ende, kind) || kind >= v.ChunkZahl)
                    return Fehler(fehler, "Verzeichnisindex ist ungültig");
                knoten[c].Kinder.push_back(static_cast<std::uint32_t>(kind));
            }
        }
    }
    const std::int64_t wurzel = v.Wurzel;
    // The root must be a listing or an index chunk; a root with neither signature is rejected.
    if (!knoten[wurzel].Index && !b.Gleich(v.ChunkAnfang + wurzel * v.BlockLaenge, "PMGL"))
        return Fehler(fehler, "Verzeichnis ist leer oder ungültig");
    // Cycles are searched only from an index root; a listing root has no links.
    if (knoten[wurzel].Index && !KreisFrei(knoten, static_cast<std::uint32_t>(wurzel)))
        return Fehler(fehler, "Verzeichnisindex enthält einen Kreis");
    return true;
}

// Every entry inside the file or, compressed, inside the content; the three objects that switch
// on decompression each at most once, and either all or none.
bool EintraegePruefen(const TBytes& b, std::uint64_t datenAnfang,
                      const std::vector<TChmEintrag>& alle, std::string& fehler) {
    // Each of the three compression objects may occur once; a second case-insensitive match fails.
    const std::array<std::string_view, 3> namen = {NameInhalt, NameSteuerung, NameRuecksetz};
    std::array<const TChmEintrag*, 3> meta{};
    for (const auto& e : alle) {
        for (std::size_t i = 0; i < namen.size(); ++i) {
            if (!GleichOhneGross(e.Pfad, namen[i])) continue;
            if (meta[i]) return Fehler(fehler, "Verzeichnis enthält doppelte Einträge");
            meta[i] = &e;
        }
    }
    // Section-0 entries must end inside the file, measured from the content start; sections above
    // 1 are rejected.
    for (const auto& e : alle) {
        if (e.Bereich == 0 && !Passt(datenAnfang, e.Start, e.Laenge, b.Groesse()))
            return Fehler(fehler, "Datei ist unvollständig");
        if (e.Bereich > 1) return Fehler(fehler, "Verzeichniseintrag ist ungültig");
    }
    TKompression k;
    const int vorhanden = (meta[0] != nullptr) + (meta[1] != nullptr) + (meta[2] != nullptr);
    // All three present turns compression on; one or two present is an error; none leaves it off.
    if (vorhanden == 3) {
        if (!KompressionPruefen(b, datenAnfang, *meta[0], *meta[1], *meta[2], k, fehler))
            return false;
    } else if (vorhanden != 0) {
        return Fehler(fehler, "Kompressionsangaben fehlen");
    }
    for (const auto& e : alle) {
        // Empty entries are accepted anywhere. Any other section-1 entry needs compression and
        // must end within the uncompressed length.
        if (e.Bereich != 1 || e.Laenge == 0) continue;
        if (!k.Aktiv || !Passt(e.Start, e.Laenge, 0, k.Unkomprimiert))
            return Fehler(fehler, "komprimierter Eintrag liegt außerhalb des Inhalts");
    }
    return true;
}

} // namespace

bool ChmPruefen(std::string_view daten, std::vector<TChmEintrag>* eintraege, std::string& fehler) {
    const TBytes b(daten);
    // Cleared first, so a failure leaves eintraege empty; a null pointer means validation only.
    if (eintraege) eintraege->clear();
    if (b.Groesse() > ChmMaxDateiGroesse) return Fehler(fehler, "Datei ist zu groß");
    TDateiKopf kopf;
    TVerzeichnis verzeichnis;
    std::vector<TChmEintrag> alle;
    if (!DateiKopfLesen(b, kopf, fehler) || !VerzeichnisKopfLesen(b, kopf, verzeichnis, fehler) ||
        !VerzeichnisLesen(b, verzeichnis, alle, fehler) ||
        !EintraegePruefen(b, kopf.DatenAnfang, alle, fehler))
        return false;
    if (eintraege) *eintraege = std::move(alle);
    return true;
}

} // namespace velorin
