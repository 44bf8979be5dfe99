// The help file reader on the built NV.chm and on damaged copies of it.
#include "help/ChmDatei.h"
#include "help/ChmKontext.h"
#include "help/ChmPruefung.h"
#include "help/Sitemap.h"
#include "tests/support/TempOrdner.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <set>
#include <string>
#include <vector>

using namespace velorin;
namespace fs = std::filesystem;

namespace {

#ifdef VELORIN_NV_CHM
// The path of the built help file comes from the build; when it is not defined the fixture skips
// its tests.
constexpr const char* NvChm = VELORIN_NV_CHM;
#else
constexpr const char* NvChm = nullptr;
#endif
#ifdef VELORIN_HILFE_QUELLEN
// The help source folder comes from the build; without it the source comparison is skipped.
constexpr const char* HilfeQuellen = VELORIN_HILFE_QUELLEN;
#else
constexpr const char* HilfeQuellen = nullptr;
#endif

// The whole file is read as bytes; a file that can't be opened gives an empty string.
std::string DateiInhalt(const fs::path& pfad) {
    std::ifstream ein(pfad, std::ios::binary);
    return {std::istreambuf_iterator<char>(ein), {}};
}

// Reads n bytes little-endian: bytes 0x34 0x12 give 0x1234. at() throws instead of reading past
// the end.
std::uint64_t Lies(const std::string& d, std::size_t pos, int n) {
    std::uint64_t v = 0;
    for (int i = n - 1; i >= 0; --i)
        v = (v << 8) | static_cast<unsigned char>(d.at(pos + i));
    return v;
}

// Writes the lowest byte first, so Lies reads the value back; bits above n bytes are dropped.
void Schreib(std::string& d, std::size_t pos, int n, std::uint64_t v) {
    for (int i = 0; i < n; ++i)
        d.at(pos + i) = static_cast<char>((v >> (8 * i)) & 0xff);
}

// Positions of the structures inside a CHM file.
struct TAufbau {
    std::size_t Verzeichnis = 0; // directory header "ITSP"
    std::size_t Chunk0 = 0;      // first directory chunk
    // Length of each directory chunk, read from the directory header.
    std::size_t BlockLaenge = 0;
    std::size_t Daten = 0;     // start of the content section
    std::size_t Steuerung = 0; // LZX control data
    std::size_t Ruecksetz = 0; // reset table
    // Directory entries as ChmPruefen lists them, with start offsets relative to the content
    // section.
    std::vector<TChmEintrag> Eintraege;
};

// ChmPruefen must accept the file so that its entries can be used. The header gives the directory
// offset at 0x48 and the content offset at 0x58, and the first chunk follows the directory header
// 0x54 bytes later. The control data and the reset table are found by path and stay 0 if missing,
// which the damage test asserts against.
TAufbau Aufbau(const std::string& d) {
    TAufbau a;
    std::string fehler;
    EXPECT_TRUE(ChmPruefen(d, &a.Eintraege, fehler)) << fehler;
    a.Verzeichnis = Lies(d, 0x48, 8);
    a.Chunk0 = a.Verzeichnis + 0x54;
    a.BlockLaenge = Lies(d, a.Verzeichnis + 0x10, 4);
    a.Daten = Lies(d, 0x58, 8);
    for (const auto& e : a.Eintraege) {
        if (e.Pfad == "::DataSpace/Storage/MSCompressed/ControlData")
            a.Steuerung = a.Daten + e.Start;
        if (e.Pfad.find("InstanceData/ResetTable") != std::string::npos)
            a.Ruecksetz = a.Daten + e.Start;
    }
    return a;
}

// Opens the bytes as a file and reads everything the help window would: no crash, no hang.
bool OeffnenUndAllesLesen(const test::TTempOrdner& ordner, const std::string& daten) {
    TChmDatei datei;
    TChmFehler art{};
    std::string grund;
    // A failed open must be reported as damage with a reason, never as a missing or unreadable
    // file.
    if (!datei.Oeffnen(ordner.Datei("probe.chm", daten), art, grund)) {
        EXPECT_EQ(art, TChmFehler::Beschaedigt);
        EXPECT_FALSE(grund.empty());
        return false;
    }
    std::string inhalt;
    // What Lesen returns is ignored: only reaching the end without crashing or hanging matters,
    // along with the context lookup.
    for (const auto& e : datei.Eintraege())
        datei.Lesen(e.Pfad, inhalt);
    datei.KontextThema(2001);
    return true;
}

// Each test opens the built file fresh in SetUp, and is skipped when the build produced no help
// file.
class NvChmTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!NvChm) GTEST_SKIP() << "NV.chm is not built (chmcmd missing)";
        TChmFehler art{};
        std::string grund;
        ASSERT_TRUE(datei_.Oeffnen(NvChm, art, grund)) << grund;
    }
    // An object that can't be read fails the current test and yields an empty string.
    std::string Objekt(const std::string& pfad) {
        std::string s;
        EXPECT_TRUE(datei_.Lesen(pfad, s)) << pfad;
        return s;
    }
    // Paths longer than four characters that end in ".htm" count as pages.
    std::vector<std::string> Seiten() const {
        std::vector<std::string> s;
        for (const auto& e : datei_.Eintraege())
            if (e.Pfad.size() > 4 && e.Pfad.compare(e.Pfad.size() - 4, 4, ".htm") == 0)
                s.push_back(e.Pfad);
        return s;
    }
    // Target of a link on a page ("/a/b.htm", "../c.htm#x") as object path and anchor.
    static std::pair<std::string, std::string> Ziel(const std::string& seite, std::string link) {
        std::string anker;
        if (const auto raute = link.find('#'); raute != std::string::npos) {
            anker = link.substr(raute + 1);
            link.erase(raute);
        }
        if (link.empty()) return {seite, anker};
        std::string pfad =
            link.front() == '/' ? link : seite.substr(0, seite.rfind('/') + 1) + link;
        // Each "/../" is removed along with the component before it: "/a/../c.htm" loses "/a/.."
        // and becomes "/c.htm".
        for (std::size_t p; (p = pfad.find("/../")) != std::string::npos;)
            pfad.erase(pfad.rfind('/', p - 1), p + 3 - pfad.rfind('/', p - 1));
        return {pfad, anker};
    }
    // The target object must exist, and a non-empty anchor must appear as name="anchor" in it. The
    // ASSERT ends only this helper, not the calling test.
    void ZielPruefen(const std::string& von, const std::string& link) {
        const auto [pfad, anker] = Ziel(von, link);
        ASSERT_TRUE(datei_.Existiert(pfad)) << von << " -> " << link;
        if (!anker.empty()) {
            EXPECT_NE(Objekt(pfad).find("name=\"" + anker + "\""), std::string::npos)
                << von << " -> " << link;
        }
    }

    TChmDatei datei_;
};

} // namespace

// Context 2001 opens the main page, 2002 the exercise page, and 2003 has no topic.
TEST_F(NvChmTest, Context2001IsTheMainTopic) {
    EXPECT_EQ(datei_.KontextThema(2001), "/hauptseite.htm");
    EXPECT_EQ(datei_.KontextThema(2002), "/uebung.htm");
    EXPECT_EQ(datei_.KontextThema(2003), std::nullopt);
    const std::string seite = Objekt("/hauptseite.htm");
    EXPECT_NE(seite.find("<title>Velorin – Überblick</title>"), std::string::npos);
    EXPECT_EQ(datei_.System().Titel, "Velorin-Hilfe");
    EXPECT_EQ(datei_.System().Startseite, "hauptseite.htm");
}

// The std::function lets the lambda call itself for child entries. Every local target is resolved
// from the root and collected, from the index as well as the contents.
TEST_F(NvChmTest, ContentsAndIndexPointToTopicsInTheFile) {
    std::set<std::string> imInhalt;
    std::function<void(const std::vector<TSitemapEintrag>&)> pruefen =
        [&](const std::vector<TSitemapEintrag>& liste) {
            for (const auto& e : liste) {
                EXPECT_FALSE(e.Name.empty());
                EXPECT_FALSE(e.Lokal.empty()) << e.Name;
                ZielPruefen("/", e.Lokal);
                imInhalt.insert(Ziel("/", e.Lokal).first);
                pruefen(e.Kinder);
            }
        };
    // ObjektPfad turns the contents file named in the system object into an object path.
    const auto inhalt = SitemapLesen(Objekt(ObjektPfad(datei_.System().Inhalt)));
    ASSERT_EQ(inhalt.size(), 16u);
    EXPECT_EQ(inhalt[0].Name, "Velorin – Überblick");
    pruefen(inhalt);
    const auto index = SitemapLesen(Objekt(ObjektPfad(datei_.System().Index)));
    EXPECT_GT(index.size(), 50u);
    pruefen(index);
    // Every page can be reached from the contents.
    for (const auto& seite : Seiten())
        EXPECT_EQ(imInhalt.count(seite), 1u) << seite;
}

// Every page must declare UTF-8 and be valid UTF-8, which holds when AlsUtf8 leaves the text
// unchanged. Every page must have a non-empty title, and every quoted href and src must resolve
// except http and mailto links.
TEST_F(NvChmTest, EveryLinkAndPictureOnEveryPageResolves) {
    const auto seiten = Seiten();
    EXPECT_EQ(seiten.size(), 16u);
    for (const auto& seite : seiten) {
        const std::string text = Objekt(seite);
        // Declared UTF-8 and valid UTF-8, so the umlauts come out right in every reader.
        EXPECT_NE(text.find("charset=utf-8"), std::string::npos) << seite;
        EXPECT_EQ(AlsUtf8(text), text) << seite;
        const auto titel = text.find("<title>");
        ASSERT_NE(titel, std::string::npos) << seite;
        // "<title>" is 7 characters, so the closing tag must come after its end for the title to
        // have text.
        EXPECT_LT(titel + 7, text.find("</title>")) << seite;
        for (const std::string attribut : {"href=\"", "src=\""}) {
            for (auto pos = text.find(attribut); pos != std::string::npos;
                 pos = text.find(attribut, pos + 1)) {
                const auto anfang = pos + attribut.size();
                const std::string link = text.substr(anfang, text.find('"', anfang) - anfang);
                ASSERT_FALSE(link.empty()) << seite;
                if (link.rfind("http", 0) == 0 || link.rfind("mailto:", 0) == 0) continue;
                ZielPruefen(seite, link);
            }
        }
    }
    // Every picture object must start with the PNG signature bytes.
    for (const auto& e : datei_.Eintraege()) {
        if (e.Pfad.size() > 4 && e.Pfad.compare(e.Pfad.size() - 4, 4, ".png") == 0) {
            EXPECT_EQ(Objekt(e.Pfad).substr(0, 4), "\x89PNG") << e.Pfad;
        }
    }
}

// A page or picture left out of the project file would be missing from the help without any link
// noticing; a picture drawn at another size than its page gives it would be shown stretched.
TEST_F(NvChmTest, EverySourcePageAndPictureIsInTheFileAtItsSize) {
    // Every .htm, .png and .css source file must exist in the help file under its path relative to
    // the source folder.
    if (!HilfeQuellen) GTEST_SKIP() << "help sources unknown";
    std::size_t dateien = 0;
    for (const auto& e : fs::recursive_directory_iterator(HilfeQuellen)) {
        const std::string art = e.path().extension().string();
        if (!e.is_regular_file() || (art != ".htm" && art != ".png" && art != ".css")) continue;
        ++dateien;
        const std::string pfad = "/" + fs::relative(e.path(), HilfeQuellen).generic_string();
        EXPECT_TRUE(datei_.Existiert(pfad)) << pfad;
    }
    EXPECT_GT(dateien, 15u);

    // Searches for ` name="` with its leading space so that a longer name ending the same way
    // doesn't match. The value starts after the space, '=' and quote, which is name.size() + 3.
    const auto attribut = [](const std::string& tag, const std::string& name) {
        const auto pos = tag.find(" " + name + "=\"");
        if (pos == std::string::npos) return std::string();
        const auto anfang = pos + name.size() + 3;
        return tag.substr(anfang, tag.find('"', anfang) - anfang);
    };
    std::size_t bilder = 0;
    for (const auto& seite : Seiten()) {
        const std::string text = Objekt(seite);
        for (auto pos = text.find("<img"); pos != std::string::npos;
             pos = text.find("<img", pos + 1)) {
            const std::string tag = text.substr(pos, text.find('>', pos) - pos);
            const std::string src = attribut(tag, "src");
            ASSERT_FALSE(src.empty()) << seite;
            const std::string png = Objekt(Ziel(seite, src).first);
            ASSERT_GE(png.size(), 24u) << src;
            ++bilder;
            // Width and height stand big-endian in the IHDR chunk at offsets 16 and 20.
            const auto gross = [&](std::size_t p) {
                return (Lies(png, p, 1) << 24) | (Lies(png, p + 1, 1) << 16) |
                       (Lies(png, p + 2, 1) << 8) | Lies(png, p + 3, 1);
            };
            EXPECT_EQ(attribut(tag, "width"), std::to_string(gross(16))) << seite << " " << src;
            EXPECT_EQ(attribut(tag, "height"), std::to_string(gross(20))) << seite << " " << src;
        }
    }
    EXPECT_GT(bilder, 0u);
}

// A missing path reports NichtGefunden and a folder reports NichtLesbar. Empty, too short, wrong,
// all-zero content and a bare header with filler each report Beschaedigt with a reason.
TEST(HilfeDatei, MissingOrUnreadableFiles) {
    const test::TTempOrdner ordner("velorin-hilfe");
    TChmDatei datei;
    TChmFehler art{};
    std::string grund;
    EXPECT_FALSE(datei.Oeffnen(ordner.Pfad() + "/fehlt.chm", art, grund));
    EXPECT_EQ(art, TChmFehler::NichtGefunden);
    EXPECT_FALSE(datei.Oeffnen(ordner.Pfad(), art, grund));
    EXPECT_EQ(art, TChmFehler::NichtLesbar);
    EXPECT_FALSE(datei.IstOffen());
    for (const std::string& inhalt :
         {std::string(), std::string("ITSF"), std::string("Dies ist keine Hilfe-Datei.\n"),
          std::string(100000, '\0'),
          std::string("ITSF\3\0\0\0`\0\0\0", 12) + std::string(200, 'x')}) {
        EXPECT_FALSE(datei.Oeffnen(ordner.Datei("kaputt.chm", inhalt), art, grund));
        EXPECT_EQ(art, TChmFehler::Beschaedigt);
        EXPECT_FALSE(grund.empty());
    }
}

// Each case breaks one value that chmlib trusts; without the check most of them crash chmlib,
// divide by zero or make it loop for ever.
TEST_F(NvChmTest, DamagedStructuresAreRejected) {
    const std::string gut = DateiInhalt(NvChm);
    const TAufbau a = Aufbau(gut);
    ASSERT_NE(a.Steuerung, 0u);
    ASSERT_NE(a.Ruecksetz, 0u);
    struct Fall {
        const char* name;
        std::function<void(std::string&)> aendern;
    };
    const std::vector<Fall> faelle = {
        {"signature", [](std::string& d) { d[0] = 'X'; }},
        {"version", [](std::string& d) { Schreib(d, 4, 4, 4); }},
        {"directory beyond the end", [](std::string& d) { Schreib(d, 0x50, 8, d.size()); }},
        {"content beyond the end", [](std::string& d) { Schreib(d, 0x58, 8, d.size() - 10); }},
        {"directory header", [&](std::string& d) { d[a.Verzeichnis] = 'X'; }},
        {"block length 0", [&](std::string& d) { Schreib(d, a.Verzeichnis + 0x10, 4, 0); }},
        {"huge block length",
         [&](std::string& d) { Schreib(d, a.Verzeichnis + 0x10, 4, 0x7fffffff); }},
        {"index root beyond the chunks",
         [&](std::string& d) { Schreib(d, a.Verzeichnis + 0x1c, 4, 5000); }},
        {"no root at all",
         [&](std::string& d) {
             Schreib(d, a.Verzeichnis + 0x1c, 4, 0xffffffff);
             Schreib(d, a.Verzeichnis + 0x20, 4, 0xffffffff);
         }},
        {"free space larger than the chunk",
         [&](std::string& d) { Schreib(d, a.Chunk0 + 4, 4, a.BlockLaenge); }},
        {"index chunk that points to itself",
         [&](std::string& d) {
             // The root index is set to chunk 0, which is relabelled as an index chunk. Its free
             // space is the chunk length minus the 8-byte header and the 3 entry bytes written
             // next, so only that entry counts.
             Schreib(d, a.Verzeichnis + 0x1c, 4, 0);
             d.replace(a.Chunk0, 4, "PMGI");
             Schreib(d, a.Chunk0 + 4, 4, a.BlockLaenge - 8 - 3);
             d.replace(a.Chunk0 + 8, 3, std::string("\x01/\x00", 3));
         }},
        {"window size 0", [&](std::string& d) { Schreib(d, a.Steuerung + 0x10, 4, 0); }},
        {"window size not a power of two",
         [&](std::string& d) { Schreib(d, a.Steuerung + 0x10, 4, 3); }},
        {"reset interval 0", [&](std::string& d) { Schreib(d, a.Steuerung + 0x0c, 4, 0); }},
        {"no windows per reset", [&](std::string& d) { Schreib(d, a.Steuerung + 0x14, 4, 0); }},
        {"control data signature", [&](std::string& d) { d[a.Steuerung + 4] = 'X'; }},
        {"reset table version", [&](std::string& d) { Schreib(d, a.Ruecksetz, 4, 3); }},
        {"frame length", [&](std::string& d) { Schreib(d, a.Ruecksetz + 0x20, 8, 0); }},
        {"block table beyond its object",
         [&](std::string& d) { Schreib(d, a.Ruecksetz + 4, 4, 0x10000000); }},
        {"compressed objects beyond the content",
         [&](std::string& d) { Schreib(d, a.Ruecksetz + 0x10, 8, 10); }},
        {"compressed block longer than a frame",
         [&](std::string& d) {
             // The block table's offset is stored at 0x0c of the reset table, with 8 bytes per
             // entry. The second entry is moved 1 MiB past the first, so one compressed block
             // spans more than a frame.
             const std::size_t tabelle = a.Ruecksetz + Lies(d, a.Ruecksetz + 0x0c, 4);
             Schreib(d, tabelle + 8, 8, Lies(d, tabelle, 8) + 0x100000);
         }},
        {"compressed blocks in reverse",
         [&](std::string& d) {
             // The first entry is set past the second, so the block offsets decrease.
             const std::size_t tabelle = a.Ruecksetz + Lies(d, a.Ruecksetz + 0x0c, 4);
             Schreib(d, tabelle, 8, Lies(d, tabelle + 8, 8) + 1);
         }},
    };
    const test::TTempOrdner ordner("velorin-hilfe");
    for (const auto& f : faelle) {
        std::string d = gut;
        f.aendern(d);
        std::string fehler;
        EXPECT_FALSE(ChmPruefen(d, nullptr, fehler)) << f.name;
        EXPECT_FALSE(OeffnenUndAllesLesen(ordner, d)) << f.name;
    }
    // Cuts inside the header, inside the first chunk, just into the content and one byte short of
    // the end must all be rejected.
    for (const std::size_t laenge :
         {std::size_t{0x50}, a.Chunk0 + 100, a.Daten + 10, gut.size() - 1})
        EXPECT_FALSE(OeffnenUndAllesLesen(ordner, gut.substr(0, laenge))) << laenge;
    // The unchanged file must still open, so each rejection above comes from the damage.
    EXPECT_TRUE(OeffnenUndAllesLesen(ordner, gut));
}

// Every byte of headers, directory and compression tables changed, one at a time. What the check
// lets through is opened and read completely where chmlib looks at the byte: the headers, the
// directory entries and the compression tables (not the spare room of the chunk or the system
// object's text).
TEST_F(NvChmTest, SingleByteDamageNeverCrashesTheReader) {
    const std::string gut = DateiInhalt(NvChm);
    const TAufbau a = Aufbau(gut);
    // Chunk length minus the free space at offset 4 of the chunk gives the end of the used
    // directory entries.
    const std::size_t eintraegeEnde = a.Chunk0 + a.BlockLaenge - Lies(gut, a.Chunk0 + 4, 4);
    // Damage stops 0x80 bytes into the reset table, or at the end of the file if that comes first.
    const std::size_t ende = std::min(gut.size(), a.Ruecksetz + 0x80);
    const test::TTempOrdner ordner("velorin-hilfe");
    std::size_t durchgelassen = 0;
    for (std::size_t pos = 0; pos < ende; ++pos) {
        for (const unsigned char wert : {0x00, 0xff}) {
            // A byte that already has the value would test nothing.
            if (static_cast<unsigned char>(gut[pos]) == wert) continue;
            std::string d = gut;
            d[pos] = static_cast<char>(wert);
            std::string fehler;
            if (!ChmPruefen(d, nullptr, fehler)) continue;
            ++durchgelassen;
            // Accepted damage is opened and read only in the headers and entries or from the
            // control data on; the bytes in between are the chunk's spare room and the system
            // object's text.
            if (pos < eintraegeEnde || pos >= a.Steuerung) OeffnenUndAllesLesen(ordner, d);
        }
    }
    // Timestamps, GUIDs, names and the spare room of the chunk may change without harm.
    EXPECT_GT(durchgelassen, 0u);
}

TEST_F(NvChmTest, RandomDamageAnywhereNeverCrashesTheReader) {
    const std::string gut = DateiInhalt(NvChm);
    // A fixed seed makes the 600 rounds the same on every run, each with 1 to 8 random bytes
    // overwritten.
    std::mt19937 zufall(2001);
    const test::TTempOrdner ordner("velorin-hilfe");
    for (int runde = 0; runde < 600; ++runde) {
        std::string d = gut;
        const int anzahl = 1 + static_cast<int>(zufall() % 8);
        for (int i = 0; i < anzahl; ++i)
            d[zufall() % d.size()] = static_cast<char>(zufall());
        // The result is ignored; a round fails only if opening crashes or hangs, or reports
        // anything but damage.
        OeffnenUndAllesLesen(ordner, d);
    }
}
