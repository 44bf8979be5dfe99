/*
 * Tests reading a version block from raw bytes, finding it as a named section in ELF images, and
 * reading it from files and from running programs. The byte images come from the ElfBauer helpers:
 * BlockBauen serializes a TVersionsBlock, ElfBauen wraps sections into a 32- or 64-bit ELF image
 * in either byte order and can report where each header field lies, and ZahlSetzen overwrites one
 * such field. Each test can therefore damage exactly one number. The block tests check what
 * VersionsBlockLesen keeps from damaged input. The section tests check that ElfAbschnittLesen
 * rejects out-of-range headers. The file tests use fixture programs whose paths come from FIXTURE_
 * macros.
 */
#include "system/ElfAbschnitt.h"
#include "system/Versionsblock.h"
#include "tests/system/ElfBauer.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sys/stat.h>

namespace velorin {
namespace {

namespace fs = std::filesystem;
using test::BlockBauen;
using test::ElfBauen;
using test::TElfOrte;
using test::ZahlSetzen;
using Zeilen = std::vector<std::string>;

// The sample block used throughout has two string tables. The lookups below reach the second one
// at 0x0407/0x04E4, and it holds an empty value and a value with an embedded zero byte.
TVersionsBlock BeispielBlock() {
    TVersionsBlock b;
    // The high half comes first: (1 << 16) | 1 is 0x00010001 and (8 << 16) | 4 is 0x00080004, the
    // values the first test expects back.
    b.FileVersionMS = (1u << 16) | 1;
    b.FileVersionLS = (8u << 16) | 4;
    b.ProductVersionMS = 0x00090009;
    b.ProductVersionLS = 0x00090009;
    b.Tabellen.push_back({0x0409, 0x04B0, {{"CompanyName", "Other"}}});
    // The std::string with an explicit length of 8 keeps the zero byte and "nach" in the value; a
    // plain literal would stop at the zero.
    b.Tabellen.push_back({VersionsSprache,
                          VersionsCodePage,
                          {{"CompanyName", "Firma"},
                           {"LegalTrademarks", ""},
                           {"Comments", std::string("vor\0nach", 8)}}});
    return b;
}

// Looks up the section named VersionsAbschnitt in an in-memory image, capped at VersionsMaxGroesse
// bytes; an empty optional means the section was not found or was rejected.
std::optional<std::vector<std::uint8_t>> Abschnitt(const std::vector<std::uint8_t>& bild) {
    TSpeicherQuelle q(bild.data(), bild.size());
    return ElfAbschnittLesen(q, VersionsAbschnitt, VersionsMaxGroesse);
}

// Places a decoy section whose name only extends ours before the real one. When orte is given, the
// builder also fills in field offsets; the tests below address ours as index 3 and the name table
// as index 4.
std::vector<std::uint8_t> Bild(bool is64, bool big, TElfOrte* orte = nullptr) {
    return ElfBauen(is64, big,
                    {{".text", {1, 2, 3}},
                     {".velorin.versionX", {9}},
                     {VersionsAbschnitt, BlockBauen(BeispielBlock())}},
                    orte);
}

// ---- The block format ----

TEST(Versionsblock, LiestFesteZahlenUndTabellen) {
    auto bytes = BlockBauen(BeispielBlock());
    bytes.resize(bytes.size() + 13, 0); // section padding behind the block
    // The reader has to stop at the length in the header, so the 13 trailing bytes neither fail
    // the read nor add tables.
    auto block = VersionsBlockLesen(bytes.data(), bytes.size());
    ASSERT_TRUE(block);
    EXPECT_EQ(block->FileVersionMS, 0x00010001u);
    EXPECT_EQ(block->FileVersionLS, 0x00080004u);
    ASSERT_EQ(block->Tabellen.size(), 2u);

    // Gives the value or the marker "<fehlt>", so a missing key and an empty value stay
    // distinguishable.
    auto wert = [&](std::uint16_t s, std::uint16_t c, const char* k) {
        const std::string* w = VersionsWert(*block, s, c, k);
        return w != nullptr ? *w : std::string("<fehlt>");
    };
    // Key lookup ignores case, and the language and code page pick the table: the same key in the
    // 0x0409/0x04B0 table gives "Other".
    EXPECT_EQ(wert(0x0407, 0x04E4, "companyNAME"), "Firma");
    EXPECT_EQ(wert(0x0409, 0x04B0, "CompanyName"), "Other");
    EXPECT_EQ(wert(0x0407, 0x04E4, "LegalTradeMarks"), ""); // present, empty
    EXPECT_EQ(wert(0x0407, 0x04E4, "Comments"), "vor");     // ends at its zero byte
    EXPECT_EQ(wert(0x0407, 0x04E4, "Author"), "<fehlt>");
    // The right language with the other table's code page finds nothing, so both numbers must
    // match.
    EXPECT_EQ(wert(0x0407, 0x04B0, "CompanyName"), "<fehlt>");
}

// Each case below must make VersionsBlockLesen return nothing at all, not a partial block.
TEST(Versionsblock, BeschaedigterKopfGiltAlsKeinBlock) {
    const auto gut = BlockBauen(BeispielBlock());
    struct Fall {
        const char* Name;
        std::vector<std::uint8_t> Bytes;
    };
    auto mit = [&](std::size_t offset, std::uint8_t wert) {
        auto b = gut;
        b[offset] = wert;
        return b;
    };
    // The cases fix the header layout: magic in the first 8 bytes, the length at 8 and the format
    // number at 12. The header is 36 bytes, because 35 bytes and a length of 35 both fail.
    const Fall faelle[] = {
        {"leer", {}},
        {"nur Magic", {gut.begin(), gut.begin() + 8}},
        {"Kopf ohne letztes Byte", {gut.begin(), gut.begin() + 35}},
        {"falsche Magic", mit(0, 'X')},
        {"Format 2", mit(12, 2)},
        {"Laenge unter Kopfgroesse", BlockBauen(BeispielBlock(), 35)},
        {"Laenge ueber die Daten", BlockBauen(BeispielBlock(), gut.size() + 1)},
        {"Laenge riesig", BlockBauen(BeispielBlock(), 0xFFFFFFFFu)},
    };
    for (const auto& f : faelle)
        EXPECT_FALSE(VersionsBlockLesen(f.Bytes.data(), f.Bytes.size())) << f.Name;
}

// Damage inside the tables keeps the header and every table read before the damage, instead of
// dropping the whole block.
TEST(Versionsblock, BeschaedigteTabelleBehaeltWasDavorLag) {
    TVersionsBlock block = BeispielBlock();
    auto gut = BlockBauen(block);
    // The first table with its one entry takes 8 + 4 + 11 + 5 bytes behind the header.
    const std::size_t zweiteTabelle = VersionsKopfGroesse + 28;
    // Skips the second table's 8-byte head, whose entry count sits at +4, to reach its first key
    // length.
    const std::size_t ersterKeyDerZweiten = zweiteTabelle + 8;

    { // A key length far beyond the block ends the reading in the second table.
        auto b = gut;
        // A 2-byte key length of 0xFFFF runs past the end, so the second table is kept with no
        // entries while the first keeps its one.
        ZahlSetzen(b, ersterKeyDerZweiten, 2, 0xFFFF);
        auto r = VersionsBlockLesen(b.data(), b.size());
        ASSERT_TRUE(r);
        ASSERT_EQ(r->Tabellen.size(), 2u);
        EXPECT_EQ(r->Tabellen[0].Werte.size(), 1u);
        EXPECT_TRUE(r->Tabellen[1].Werte.empty());
    }
    { // Counts larger than the bytes behind them.
        auto b = gut;
        // The table count sits at offset 32, inside the 36-byte header.
        ZahlSetzen(b, 32, 4, 0xFFFFFFFFu);            // tables
        ZahlSetzen(b, zweiteTabelle + 4, 4, 1000000); // entries of the second table
        auto r = VersionsBlockLesen(b.data(), b.size());
        ASSERT_TRUE(r);
        ASSERT_EQ(r->Tabellen.size(), 2u);
        // Reading is bounded by the bytes present, not by the counts: there are still 2 tables and
        // 3 entries, and the fixed numbers stay untouched.
        EXPECT_EQ(r->Tabellen[1].Werte.size(), 3u);
        EXPECT_EQ(r->FileVersionLS, 0x00080004u);
    }
    { // A length field that ends the block in the middle of a table.
        auto b = gut;
        // The length field at offset 8 set to zweiteTabelle + 3 ends the block three bytes into
        // the second table's head, so only the first table survives.
        ZahlSetzen(b, 8, 4, zweiteTabelle + 3);
        auto r = VersionsBlockLesen(b.data(), b.size());
        ASSERT_TRUE(r);
        EXPECT_EQ(r->Tabellen.size(), 1u);
    }
}

// ---- Sections of ELF files ----

TEST(ElfAbschnitt, FindetDenAbschnittInAllenKlassenUndByteFolgen) {
    // All four combinations of class and byte order must yield exactly the serialized block.
    for (bool is64 : {false, true}) {
        for (bool big : {false, true}) {
            auto inhalt = Abschnitt(Bild(is64, big));
            ASSERT_TRUE(inhalt) << is64 << big;
            EXPECT_EQ(*inhalt, BlockBauen(BeispielBlock()));
        }
    }
    // A name that only begins like ours, and no section at all.
    EXPECT_FALSE(Abschnitt(ElfBauen(true, false, {{".velorin.versionX", {9}}})));
    // A name that is a prefix of ours does not match either; only the whole name counts.
    EXPECT_FALSE(Abschnitt(ElfBauen(true, false, {{".velorin.versio", {9}}})));
}

TEST(ElfAbschnitt, VieleAbschnitteUeberAbschnittNull) {
    TElfOrte o;
    auto b = Bild(true, false, &o);
    // e_shnum 0 and e_shstrndx SHN_XINDEX: both then come from section 0.
    ZahlSetzen(b, o.Feld(0, o.Laenge), o.Breite, 5);
    ZahlSetzen(b, o.Feld(0, o.Link), 4, 4);
    ZahlSetzen(b, o.ShNum, 2, 0);
    ZahlSetzen(b, o.ShStrNdx, 2, 0xFFFF);
    EXPECT_TRUE(Abschnitt(b));
}

TEST(ElfAbschnitt, FeindlicheFelderWerdenAbgewiesen) {
    for (bool is64 : {false, true}) {
        TElfOrte o;
        const auto gut = Bild(is64, true, &o);
        // The largest value an address-sized field holds in this class, used to push offsets and
        // sizes into overflow.
        const std::uint64_t max = is64 ? ~0ull : 0xFFFFFFFFull;
        const std::size_t block = 3; // index of our section
        struct Fall {
            const char* Name;
            std::size_t Offset;
            std::size_t Breite;
            std::uint64_t Wert;
        };
        // Each case overwrites one field of a big-endian image: the class and byte-order bytes at
        // 4 and 5, the section table fields, the name table at index 4 or our section at index 3.
        // Type 8 is the NOBITS type the case names refer to.
        const Fall faelle[] = {
            {"keine Klasse", 4, 1, 0},
            {"Klasse 3", 4, 1, 3},
            {"Byte-Folge 3", 5, 1, 3},
            {"shoff 0", o.ShOff, o.Breite, 0},
            {"shoff hinter der Datei", o.ShOff, o.Breite, gut.size()},
            {"shoff am Ende des Zahlenraums", o.ShOff, o.Breite, max - 7},
            {"shentsize zu klein", o.ShEntSize, 2, o.Eintrag - 1},
            {"shentsize riesig", o.ShEntSize, 2, 0xFFFF},
            {"shnum ueber die Datei", o.ShNum, 2, 0xFFFE},
            {"shstrndx ausserhalb", o.ShStrNdx, 2, 5},
            {"shnum 0, Abschnitt 0 riesig", o.ShNum, 2, 0},
            {"Namenstabelle NOBITS", o.Feld(4, o.Typ), 4, 8},
            {"Namenstabelle hinter der Datei", o.Feld(4, o.Offset), o.Breite, gut.size()},
            {"Namenstabelle ueberlaeuft", o.Feld(4, o.Laenge), o.Breite, max},
            {"Name ausserhalb", o.Feld(block, o.Name), 4, 0xFFFFFFF0u},
            {"Inhalt hinter der Datei", o.Feld(block, o.Offset), o.Breite, gut.size() - 1},
            {"Inhalt ueberlaeuft", o.Feld(block, o.Offset), o.Breite, max - 1},
            {"Inhalt riesig", o.Feld(block, o.Laenge), o.Breite, max},
            {"Inhalt groesser als erlaubt", o.Feld(block, o.Laenge), o.Breite,
             VersionsMaxGroesse + 1},
            {"Inhalt NOBITS", o.Feld(block, o.Typ), 4, 8},
        };
        for (const auto& f : faelle) {
            auto b = gut;
            // This case also sets section 0's size to the maximum, so an e_shnum of 0 yields a
            // section count far beyond the file.
            if (std::string(f.Name) == "shnum 0, Abschnitt 0 riesig")
                ZahlSetzen(b, o.Feld(0, o.Laenge), o.Breite, max, true);
            ZahlSetzen(b, f.Offset, f.Breite, f.Wert, o.Big);
            EXPECT_FALSE(Abschnitt(b)) << f.Name << (is64 ? " (64)" : " (32)");
        }
    }
}

TEST(ElfAbschnitt, NameOhneEndnullAmTabellenende) {
    TElfOrte o;
    // With a single section, ours is index 1 and the name table is index 2.
    auto b = ElfBauen(true, false, {{VersionsAbschnitt, {1}}}, &o);
    // Shorten the name table so that our name's terminating zero falls outside it.
    ZahlSetzen(b, o.Feld(2, o.Laenge), o.Breite, 1 + sizeof(VersionsAbschnitt) - 1);
    // sizeof counts the terminating zero, so the length set above stops just before it, and the
    // reader must not look past the table to find it.
    EXPECT_FALSE(Abschnitt(b));
}

TEST(ElfAbschnitt, JedesGekuerzteOderVerfaelschteBildIstHarmlos) {
    for (bool is64 : {false, true}) {
        const auto gut = Bild(is64, false);
        for (std::size_t n = 0; n < gut.size(); ++n) {
            std::vector<std::uint8_t> kurz(gut.begin(), gut.begin() + n);
            // The section header table lies at the end, so every cut loses it.
            EXPECT_FALSE(Abschnitt(kurz)) << "gekuerzt auf " << n;
        }
        // Sets every byte to 0x00, 0xFF and 0x80 in turn and expects only that the run finishes.
        // Any section still found is parsed as a block too.
        for (std::size_t i = 0; i < gut.size(); ++i) {
            for (std::uint8_t wert : {std::uint8_t{0x00}, std::uint8_t{0xFF}, std::uint8_t{0x80}}) {
                auto b = gut;
                b[i] = wert;
                if (auto r = Abschnitt(b)) VersionsBlockLesen(r->data(), r->size());
            }
        }
    }
}

// ---- Files and the services ----

class VersionsDateien : public ::testing::Test {
protected:
    // Uses one directory per process and test name, so parallel runs and tests share no files;
    // TearDown removes it with its contents.
    void SetUp() override {
        FOrdner = fs::temp_directory_path() /
                  ("velorin-version-" + std::to_string(::getpid()) + "-" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(FOrdner);
    }
    void TearDown() override { fs::remove_all(FOrdner); }

    std::string Datei(const std::string& name, const std::vector<std::uint8_t>& inhalt) {
        const auto pfad = FOrdner / name;
        // The temporary stream is closed at the end of this statement, so the file is complete
        // when its path is returned.
        std::ofstream(pfad, std::ios::binary)
            .write(reinterpret_cast<const char*>(inhalt.data()),
                   static_cast<std::streamsize>(inhalt.size()));
        return pfad.string();
    }

    static std::vector<std::uint8_t> Inhalt(const std::string& pfad) {
        std::ifstream f(pfad, std::ios::binary);
        // Reads the whole file as bytes; a file that fails to open gives an empty vector.
        return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
    }

    fs::path FOrdner;
};

TEST_F(VersionsDateien, NummernDerTestprogramme) {
    struct Fall {
        const char* Datei;
        bool Ergebnis;
        std::array<int, 4> Nummern;
    };
    // A file without a block returns false and leaves all four numbers at the -7 sentinel.
    // FIXTURE_ENUS gives the same numbers as FIXTURE_EIGEN, although its strings are not listed
    // further below.
    const Fall faelle[] = {
        {FIXTURE_EIGEN, true, {1, 1, 8, 4}},
        {FIXTURE_FREMD, true, {2, 0, 0, 17}},
        {FIXTURE_ENUS, true, {1, 1, 8, 4}},
        {FIXTURE_OHNE, false, {-7, -7, -7, -7}},
    };
    for (const auto& f : faelle) {
        TFileVersionNumbers n{-7, -7, -7, -7};
        EXPECT_EQ(ReadFileVersionNumbers(f.Datei, n), f.Ergebnis) << f.Datei;
        EXPECT_EQ((std::array<int, 4>{n.Major, n.Minor, n.Release, n.Build}), f.Nummern) << f.Datei;
    }
}

TEST_F(VersionsDateien, DateienOhneLesbarenBlock) {
    const auto eigen = Inhalt(FIXTURE_EIGEN);
    // The cuts need a file large enough that 64 bytes and half the size are real truncations.
    ASSERT_GT(eigen.size(), 1000u);
    std::vector<std::string> pfade = {
        (FOrdner / "fehlt").string(),
        FOrdner.string(),
        Datei("leer", {}),
        Datei("text", {'h', 'a', 'l', 'l', 'o'}),
        Datei("nur-kopf", {eigen.begin(), eigen.begin() + 64}),
        Datei("halb", {eigen.begin(), eigen.begin() + eigen.size() / 2}),
        Datei("ohne-letztes-byte", {eigen.begin(), eigen.end() - 1}),
    };
    const auto fifo = FOrdner / "fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    pfade.push_back(fifo.string()); // must not wait for a writer
    // An endless stream: the reader must give up without reading to its end.
    pfade.push_back("/dev/zero");

    for (const auto& p : pfade) {
        TFileVersionNumbers n{-7, -7, -7, -7};
        EXPECT_FALSE(ReadFileVersionNumbers(p, n)) << p;
        EXPECT_EQ(n.Major, -7) << p;
        // LoadVersionInfoFrom still returns true and replaces the old list with one marker line,
        // so "not found" shows in the list and not in the result.
        Zeilen liste{"alt=1"};
        EXPECT_TRUE(LoadVersionInfoFrom(p, liste)) << p;
        EXPECT_EQ(liste, Zeilen{"No FileVersionInfo found"}) << p;
    }
    // The complete copy still reads.
    TFileVersionNumbers n;
    // The same bytes in full do read, so the failures above come from the cuts and not from the
    // copying.
    EXPECT_TRUE(ReadFileVersionNumbers(Datei("ganz", eigen), n));
}

// Runs a test program and gives its output lines.
Zeilen Ausgabe(const std::string& programm) {
    Zeilen zeilen;
    // The quotes keep a path with spaces as one word for the shell.
    FILE* p = ::popen(("'" + programm + "'").c_str(), "r");
    if (p == nullptr) return zeilen;
    std::string zeile;
    // Only lines ended by a newline are collected; the fixture ends each line with one.
    for (int c; (c = std::fgetc(p)) != EOF;) {
        if (c == '\n') {
            zeilen.push_back(zeile);
            zeile.clear();
        } else {
            zeile.push_back(static_cast<char>(c));
        }
    }
    // pclose gives the program's exit status, and the fixture returns 0.
    EXPECT_EQ(::pclose(p), 0) << programm;
    return zeilen;
}

Zeilen EigeneZeilen(const std::string& originalName) {
    // ERWARTETE_FIRMA and ERWARTETES_COPYRIGHT join the neighbouring literals as string literals;
    // only the original file name differs between programs.
    return {"Company Name=" ERWARTETE_FIRMA,
            "File Version=1.1.8.4",
            "Copyright=" ERWARTETES_COPYRIGHT,
            "Original File Name=" + originalName,
            "Product Name=Velorin",
            "Product Version=1.1.8"};
}

TEST(LoadVersionInfo, ListeDerLaufendenProgramme) {
    Zeilen eigen{"ok=1"};
    for (const auto& z : EigeneZeilen("vfix_eigen"))
        eigen.push_back(z);
    // The fixture's starting line veraltet=1 is gone, so the list is replaced; ok=1 is printed
    // before it.
    EXPECT_EQ(Ausgabe(FIXTURE_EIGEN), eigen);
    // FIXTURE_ENUS reads successfully but lists nothing, not even the marker line.
    EXPECT_EQ(Ausgabe(FIXTURE_ENUS), Zeilen{"ok=1"});
    EXPECT_EQ(Ausgabe(FIXTURE_OHNE), (Zeilen{"ok=1", "No FileVersionInfo found"}));
    // Keys beyond the six shown for the own program, such as Description and Author, appear too,
    // and a value containing '=' is kept whole.
    EXPECT_EQ(Ausgabe(FIXTURE_FREMD),
              (Zeilen{"ok=1", "Company Name=Andere Firma", "Description=Rechner",
                      "File Version=2.0.0.17", "Copyright=" ERWARTETES_COPYRIGHT,
                      "Original File Name=Fremd.bin", "Product Name=Velorin",
                      "Product Version=9.9.9", "Comments=Formel: a=b=c", "Author=Jemand"}));
}

TEST(LoadVersionInfo, EigeneListeZweimalGelesen) {
    Zeilen liste{"veraltet=1", "Company Name=Alt"};
    ASSERT_TRUE(LoadVersionInfo(liste));
    EXPECT_EQ(liste, EigeneZeilen("velorin-tests-version"));
    // The second read gives the same lines, so old entries are replaced rather than appended to.
    ASSERT_TRUE(LoadVersionInfo(liste));
    EXPECT_EQ(liste, EigeneZeilen("velorin-tests-version"));
    EXPECT_EQ(ValueOf(liste, "company name"), ERWARTETE_FIRMA);
}

// The name is the text before the first '=', compared ignoring case; the result is the rest of the
// first matching line, or an empty string.
TEST(ValueOf, NameBisZumErstenGleichheitszeichen) {
    const Zeilen liste{"No FileVersionInfo found",
                       "Company Name=Orvat",
                       "Comments=Formel: a=b=c",
                       "company name=Zweite",
                       "Leer=",
                       "=ohne Namen"};
    struct Fall {
        const char* Name;
        const char* Wert;
    };
    // "Comments=Formel: a" finds nothing because a name ends at the first '='; "Company" does not
    // match the longer name either.
    const Fall faelle[] = {
        {"Company Name", "Orvat"},
        {"COMPANY NAME", "Orvat"}, // the first line of that name wins
        {"comments", "Formel: a=b=c"},
        {"Comments=Formel: a", ""},
        {"No FileVersionInfo found", ""}, // a line without "=" has no name
        {"Company", ""},
        {"Leer", ""},
        {"Product Name", ""},
    };
    for (const auto& f : faelle)
        EXPECT_EQ(ValueOf(liste, f.Name), f.Wert) << f.Name;
    // An empty list gives an empty string.
    EXPECT_EQ(ValueOf({}, "Company Name"), "");
}

} // namespace
} // namespace velorin
