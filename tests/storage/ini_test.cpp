/*
 * Tests the ini layer under the display settings: TIniText parses and edits ini text in memory,
 * IniZahlLesen reads integers, IniDekodieren and IniKodieren convert between a file's bytes and
 * UTF-8 text, and TIniFile reads and writes a file on disk through them. Reads never fail and fall
 * back to the given default. A write changes only the value it names and keeps every other byte,
 * the encoding, the line breaks, the file's mode and its links; when the file cannot be replaced
 * it raises EIniFileException with a message and a reason. Tests that depend on file permissions
 * run through AlsBenutzer so they also hold when started as root.
 */
#include "storage/Darstellung.h"
#include "storage/IniDatei.h"
#include "tests/support/TempOrdner.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fstream>
#include <functional>
#include <grp.h>
#include <pwd.h>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

using namespace velorin;

namespace {

std::string Lesen(const std::string& pfad) {
    std::ifstream f(pfad, std::ios::binary);
    std::ostringstream s;
    s << f.rdbuf();
    return s.str();
}

void Schreiben(const std::string& pfad, const std::string& text) {
    std::ofstream f(pfad, std::ios::binary);
    f << text;
}

// Names come in the order the folder yields them, without . and ..; a folder that cannot be opened
// gives an empty list, so callers sort or compare single names.
std::vector<std::string> Eintraege(const std::string& ordner) {
    std::vector<std::string> namen;
    if (DIR* d = ::opendir(ordner.c_str())) {
        while (dirent* e = ::readdir(d)) {
            std::string n = e->d_name;
            if (n != "." && n != "..") namen.push_back(n);
        }
        ::closedir(d);
    }
    return namen;
}

// Root is not bound by file permissions: as root, runs the body in a child process that has
// become "nobody" (the test folder handed over to it first); as anyone else, runs it as it is.
void AlsBenutzer(const std::string& ordner, const std::function<void()>& body) {
    if (::geteuid() != 0) {
        body();
        return;
    }
    const passwd* nobody = ::getpwnam("nobody");
    ASSERT_NE(nobody, nullptr);
    // The folder goes to nobody so the child can still create and replace files in it.
    ASSERT_EQ(::chown(ordner.c_str(), nobody->pw_uid, nobody->pw_gid), 0);
    // Flushes stdio buffers before fork, so output buffered so far is not written twice, once by
    // each process.
    std::fflush(nullptr);
    const pid_t kind = ::fork();
    ASSERT_GE(kind, 0);
    if (kind == 0) {
        // Groups first, then the group id, then the user id, because once the user id is dropped
        // the process may no longer change its groups; any failure exits with 2.
        if (::setgroups(0, nullptr) != 0 ||
            ::setresgid(nobody->pw_gid, nobody->pw_gid, nobody->pw_gid) != 0 ||
            ::setresuid(nobody->pw_uid, nobody->pw_uid, nobody->pw_uid) != 0)
            ::_exit(2);
        body();
        std::fflush(nullptr);
        ::_exit(::testing::Test::HasFailure() ? 1 : 0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(kind, &status, 0), kind);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
}

mode_t Modus(const std::string& pfad) {
    struct stat st {};
    // lstat, so a link reports its own type and S_ISLNK can be tested on it.
    EXPECT_EQ(::lstat(pfad.c_str(), &st), 0) << pfad;
    return st.st_mode;
}

class IniDateiTest : public ::testing::Test {
protected:
    // A test may have taken the folder's permissions away; it is removed after this.
    void TearDown() override { ::chmod(FOrdner.c_str(), 0700); }
    const test::TTempOrdner FTemp{"velorin-ini"};
    const std::string FOrdner = FTemp.Pfad();
    const std::string FPfad = FOrdner + "/Navolet.ini";
};

} // namespace

TEST(IniText, ReadsValuesByCaseInsensitiveNames) {
    // Starts with a UTF-8 BOM and uses CRLF; neither may end up in a section or key name.
    const std::string text = "\xEF\xBB\xBF[frmNavolet]\r\n"
                             "  WindowState = 7 \r\n"
                             "Left=100\r\n"
                             "no equals sign here\r\n"
                             "; Width=1\r\n"
                             "Width=0x320\r\n"
                             "Leer=\r\n"
                             "Top=1\r\n"
                             "Top=2\r\n"
                             "\r\n"
                             "[StatusColors]\r\n"
                             "CI_undef=16711680\r\n"
                             "[FRMNAVOLET]\r\n"
                             "Top=3\r\n"
                             "Height=600\r\n"
                             "[ohne Ende\n"
                             "a=b=c";
    const struct {
        const char* section;
        const char* key;
        bool gefunden;
        const char* wert;
    } faelle[] = {
        {"frmnavolet", "windowstate", true, "7"},
        {"FRMNAVOLET", "LEFT", true, "100"},
        {"frmNavolet", "Width", true, "0x320"},
        {"frmNavolet", "Leer", true, ""},
        {"frmNavolet", "Top", true, "1"},      // first of duplicate keys
        {"frmNavolet", "Height", true, "600"}, // from the second section of that name
        {"frmNavolet", "no equals sign here", false, ""},
        {"frmNavolet", "; Width", false, ""}, // a comment line
        {"statuscolors", "ci_UNDEF", true, "16711680"},
        {"StatusColors", "Left", false, ""},
        {"ohne Ende", "a", true, "b=c"}, // the first "=" splits
        {"fehlt", "Left", false, ""},
    };
    // Names match without regard to case and with surrounding blanks trimmed, as " WindowState = 7
    // " shows; a line without "=" or starting with ";" is no key, and the unclosed header line
    // still opens its section.
    TIniText ini(text);
    for (const auto& f : faelle) {
        std::string wert;
        EXPECT_EQ(ini.Lesen(f.section, f.key, wert), f.gefunden) << f.section << "/" << f.key;
        if (f.gefunden) {
            EXPECT_EQ(wert, f.wert) << f.section << "/" << f.key;
        }
        EXPECT_EQ(ini.ValueExists(f.section, f.key), f.gefunden);
    }
    EXPECT_TRUE(ini.SectionExists("STATUSCOLORS"));
    // The asked-for section name is trimmed as well.
    EXPECT_TRUE(ini.SectionExists(" frmNavolet "));
    EXPECT_FALSE(ini.SectionExists("fehlt"));
    EXPECT_EQ(ini.ReadString("fehlt", "x", "standard"), "standard");
}

TEST(IniText, KeysBeforeAnySectionBelongToNone) {
    // A key before the first header is in no section, not even the one with an empty name.
    TIniText ini("Left=5\n[a]\nx=1\n");
    EXPECT_FALSE(ini.ValueExists("", "Left"));
    EXPECT_EQ(ini.ReadInteger("a", "x", 0), 1);
}

TEST(IniText, IntegersAreDecimalOrHexadecimal) {
    const struct {
        const char* text;
        bool ok;
        std::int32_t zahl;
    } faelle[] = {
        {"800", true, 800},
        {"0x320", true, 800},
        {"0X320", true, 800},
        {" -15 ", true, -15},
        {"+3", true, 3},
        {"007", true, 7},
        {"2147483647", true, 2147483647},
        {"-2147483648", true, INT32_MIN},
        {"2147483648", false, 0},
        {"99999999999999999999999", false, 0},
        {"0xFFFFFFFF", true, -1},
        {"0x1FFFFFFFF", false, 0},
        {"-0x10", true, -16},
        {"0x", false, 0},
        {"0x1g", false, 0},
        {"abc", false, 0},
        {"1.5", false, 0},
        {"1 2", false, 0},
        {"", false, 0},
        {"-", false, 0},
        {"$FF", false, 0},
    };
    for (const auto& f : faelle) {
        std::int32_t zahl = 12345;
        EXPECT_EQ(IniZahlLesen(f.text, zahl), f.ok) << f.text;
        if (f.ok) {
            EXPECT_EQ(zahl, f.zahl) << f.text;
        }
        TIniText ini(std::string("[s]\nk=") + f.text + "\n");
        // ReadInteger gives the default 42 whenever IniZahlLesen refuses the text.
        EXPECT_EQ(ini.ReadInteger("s", "k", 42), f.ok ? f.zahl : 42) << f.text;
    }
}

TEST(IniText, WriteChangesOnlyTheValue) {
    const struct {
        std::string vorher;
        const char* section;
        const char* key;
        const char* wert;
        std::string nachher;
    } faelle[] = {
        // replaced in place, the rest of the line and the file kept
        {"; x\n[A]\nk = 1  \nm=2\n", "a", "K", "33", "; x\n[A]\nk = 33  \nm=2\n"},
        {"[A]\nk=\n", "A", "k", "v", "[A]\nk=v\n"},
        // the first of duplicate sections and keys
        {"[A]\nk=1\nk=2\n[a]\nk=3\n", "A", "k", "9", "[A]\nk=9\nk=2\n[a]\nk=3\n"},
        {"[A]\n[B]\nx=1\n[a]\nk=3\n", "A", "k", "9", "[A]\n[B]\nx=1\n[a]\nk=9\n"},
        // a new key after the last line of its section, before the blank line
        {"[A]\nk=1\n\n[B]\nx=1\n", "A", "neu", "2", "[A]\nk=1\nneu=2\n\n[B]\nx=1\n"},
        {"[A]\nk=1", "A", "neu", "2", "[A]\nk=1\nneu=2\n"},
        {"[A]\r", "A", "neu", "2", "[A]\rneu=2\r"},
        {"[A]\n[B]\n", "a", "neu", "2", "[A]\nneu=2\n[B]\n"},
        // a new section at the end
        {"", "S", "k", "1", "[S]\nk=1\n"},
        {"[A]\nk=1\n", "S", "k", "1", "[A]\nk=1\n\n[S]\nk=1\n"},
        {"[A]\nk=1", "S", "k", "1", "[A]\nk=1\n\n[S]\nk=1\n"},
        {"[A]\nk=1\n\n", "S", "k", "1", "[A]\nk=1\n\n[S]\nk=1\n"},
        {"\xEF\xBB\xBF", "S", "k", "1", "\xEF\xBB\xBF[S]\nk=1\n"},
        // the file's own line breaks
        {"[A]\r\nk=1\r\n", "A", "k", "2", "[A]\r\nk=2\r\n"},
        {"[A]\r\nk=1\r\n", "A", "m", "2", "[A]\r\nk=1\r\nm=2\r\n"},
        {"[A]\r\nk=1\r\n", "B", "m", "2", "[A]\r\nk=1\r\n\r\n[B]\r\nm=2\r\n"},
        {"[A]\rk=1\r", "A", "k", "2", "[A]\rk=2\r"},
        {"[A]\rk=1", "A", "m", "2", "[A]\rk=1\rm=2\r"},
        {"[A]\rk=1\r\r[B]\rx=1", "A", "m", "2", "[A]\rk=1\rm=2\r\r[B]\rx=1"},
        {"[A]\rk=1\r", "B", "m", "2", "[A]\rk=1\r\r[B]\rm=2\r"},
        // the first line break decides for a file that mixes them
        {"[A]\nk=1\r\n", "A", "m", "2", "[A]\nk=1\r\nm=2\n"},
        // bytes that are no ini at all stay as they are
        {std::string("\0\xff\x01junk", 7), "S", "k", "1",
         std::string("\0\xff\x01junk\n\n[S]\nk=1\n", 17)},
    };
    // Rules the cases pin: a value is replaced between "=" and its trailing blanks; the first
    // matching section and key win; a new key goes after the section's last non-blank line; a new
    // section goes at the end after one empty line; new breaks copy the file's first line break,
    // LF if it has none.
    for (const auto& f : faelle) {
        TIniText ini(f.vorher);
        ini.WriteString(f.section, f.key, f.wert);
        EXPECT_EQ(ini.Text(), f.nachher) << f.vorher;
        // Reading the value back checks that the parser finds what the write put in.
        EXPECT_EQ(ini.ReadString(f.section, f.key, "?"), f.wert) << f.vorher;
    }
}

TEST(IniText, RefusesWhatTheFormatCannotHold) {
    const struct {
        const char* section;
        const char* key;
        const char* wert;
    } faelle[] = {
        {"a]b", "k", "v"}, {"a\nb", "k", "v"}, {"s", "k=1", "v"}, {"s", "k\r", "v"},
        {"s", "", "v"},    {"s", " ", "v"},    {"s", "[k", "v"},  {"s", ";k", "v"},
        {"s", "k", "v\n"}, {"s", "k", "a\rb"},
    };
    // Section names with "]" or a line break, keys that are empty, blank, contain "=" or a line
    // break or start with "[" or ";", and values with a line break all throw.
    for (const auto& f : faelle) {
        TIniText ini("[s]\nk=1\n");
        EXPECT_THROW(ini.WriteString(f.section, f.key, f.wert), std::invalid_argument)
            << f.section << "/" << f.key;
        // A refused write leaves the text exactly as it was.
        EXPECT_EQ(ini.Text(), "[s]\nk=1\n");
    }
}

TEST_F(IniDateiTest, FirstWriteCreatesTheFileAndEachWriteReachesIt) {
    TIniFile ini(FPfad);
    EXPECT_EQ(ini.FileName(), FPfad);
    // A missing file reads as empty and gives the default.
    EXPECT_EQ(ini.ReadInteger("frmNavolet", "Width", 749), 749);
    EXPECT_FALSE(ini.SectionExists("frmNavolet"));
    // The first write creates the file, with LF line breaks, and each write is in the file when it
    // returns.
    ini.WriteInteger("frmNavolet", "WindowState", 0);
    EXPECT_EQ(Lesen(FPfad), "[frmNavolet]\nWindowState=0\n");
    ini.WriteInteger("frmNavolet", "Left", -20);
    EXPECT_EQ(Lesen(FPfad), "[frmNavolet]\nWindowState=0\nLeft=-20\n");
    // The key is found without regard to case, and the file keeps its spelling of section and key.
    ini.WriteString("FRMNAVOLET", "windowstate", "1");
    EXPECT_EQ(Lesen(FPfad), "[frmNavolet]\nWindowState=1\nLeft=-20\n");
    EXPECT_EQ(TIniFile(FPfad).ReadInteger("frmnavolet", "left", 0), -20);
    EXPECT_TRUE(ini.ValueExists("frmNavolet", "Left"));
    // Nothing but the file itself is left in the folder.
    EXPECT_EQ(Eintraege(FOrdner), std::vector<std::string>{"Navolet.ini"});
}

TEST_F(IniDateiTest, WritingKeepsEveryOtherByte) {
    const std::string status = "[StatusColors]\r\nCI_undef=16711680\r\nLinienbreiteNord=3\r\n";
    // Binary junk, a line without "=", a duplicate section and a huge tail.
    std::string vorher = std::string("\x01\x02\0\xfe\n", 5) + status + "ohne Gleichheitszeichen\n" +
                         "[frmNavolet]\nWidth=abc\n[frmNavolet]\nWidth=5\n";
    std::string schwanz;
    // 200000 keys spread over 1000 repeated section names give a large file full of duplicate
    // sections after the one being edited.
    for (int i = 0; i < 200000; ++i)
        schwanz += "[S" + std::to_string(i % 1000) + "]\nk" + std::to_string(i) + "=x\n";
    vorher += schwanz;
    Schreiben(FPfad, vorher);
    ::chmod(FPfad.c_str(), 0640);

    TIniFile ini(FPfad);
    // Width=abc does not parse, so the default comes back; the first of the two frmNavolet
    // sections is the one read and written.
    EXPECT_EQ(ini.ReadInteger("frmNavolet", "Width", 749), 749);
    ini.WriteInteger("frmNavolet", "Width", 800);
    ini.WriteInteger("frmNavolet", "Height", 600);

    std::string erwartet = vorher;
    // Only the first Width line changes, and Height goes right after it, at the end of that first
    // section.
    erwartet.replace(erwartet.find("Width=abc"), 9, "Width=800\nHeight=600");
    EXPECT_EQ(Lesen(FPfad), erwartet);
    struct stat st {};
    ASSERT_EQ(::stat(FPfad.c_str(), &st), 0);
    // The replaced file keeps the mode 0640 it had.
    EXPECT_EQ(st.st_mode & 0777, 0640u);
}

TEST_F(IniDateiTest, ReadsNeverFailWhateverTheFile) {
    // A folder, a FIFO (which must not block) and a missing file all read as empty.
    const std::string ordner = FOrdner + "/ordner.ini";
    const std::string fifo = FOrdner + "/fifo.ini";
    ASSERT_EQ(::mkdir(ordner.c_str(), 0700), 0);
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    for (const std::string& pfad : {ordner, fifo, FOrdner + "/fehlt.ini"}) {
        TIniFile ini(pfad);
        EXPECT_EQ(ini.ReadInteger("a", "b", 7), 7);
        EXPECT_EQ(ini.ReadString("a", "b", "x"), "x");
        EXPECT_FALSE(ini.SectionExists("a"));
    }
}

TEST_F(IniDateiTest, RefusedWriteRaisesTheErrorAndKeepsTheFile) {
    // Places that cannot take the file even for root: below a regular file, a folder in its
    // place, a FIFO in its place.
    Schreiben(FOrdner + "/datei", "x");
    const std::string ordner = FOrdner + "/ordner.ini";
    const std::string fifo = FOrdner + "/fifo.ini";
    ASSERT_EQ(::mkdir(ordner.c_str(), 0700), 0);
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    for (const std::string& pfad : {FOrdner + "/datei/Navolet.ini", ordner, fifo}) {
        try {
            // A temporary TIniFile, so the exception can only come from this single write.
            TIniFile(pfad).WriteInteger("a", "b", 1);
            ADD_FAILURE() << pfad;
        } catch (const EIniFileException& e) {
            EXPECT_EQ(std::string(e.what()), "In " + pfad + " kann nicht geschrieben werden");
        }
    }
    // Only datei, ordner.ini and fifo.ini remain.
    EXPECT_EQ(Eintraege(FOrdner).size(), 3u); // no temporary file left behind
}

TEST_F(IniDateiTest, ReadOnlyFileOrFolderKeepsTheFile) {
    // Run as nobody when started as root, because root could write through 0444 and 0500.
    AlsBenutzer(FOrdner, [this] {
        // A file made read-only, and a writable file in a folder made read-only.
        const std::string inhalt = "[StatusColors]\nCI_undef=1\n";
        Schreiben(FPfad, inhalt);
        ASSERT_EQ(::chmod(FPfad.c_str(), 0444), 0);
        const std::string unterordner = FOrdner + "/nur-lesen";
        const std::string imOrdner = unterordner + "/Navolet.ini";
        ASSERT_EQ(::mkdir(unterordner.c_str(), 0700), 0);
        Schreiben(imOrdner, inhalt);
        ASSERT_EQ(::chmod(unterordner.c_str(), 0500), 0);
        for (const std::string& pfad : {FPfad, imOrdner}) {
            try {
                TIniFile(pfad).WriteInteger("StatusColors", "CI_undef", 2);
                ADD_FAILURE() << pfad;
            } catch (const EIniFileException& e) {
                EXPECT_EQ(std::string(e.what()), "In " + pfad + " kann nicht geschrieben werden");
                // Grund gives the reason without the path, here the missing permission.
                EXPECT_EQ(e.Grund(), "keine Berechtigung");
            }
            EXPECT_EQ(Lesen(pfad), inhalt);
        }
        EXPECT_EQ(Modus(FPfad) & 07777, 0444u);
        // Only Navolet.ini and nur-lesen remain, so no temporary file was left beside the
        // read-only file.
        EXPECT_EQ(Eintraege(FOrdner).size(), 2u);
        ::chmod(unterordner.c_str(), 0700);
    });
}

TEST_F(IniDateiTest, LinksStayLinksAndKeepTheirTargetsOwnAndMode) {
    const std::string ordner = FOrdner + "/ziele";
    ASSERT_EQ(::mkdir(ordner.c_str(), 0700), 0);
    const std::string ziel = ordner + "/echt.ini";
    Schreiben(ziel, "[a]\nk=1\n");
    ASSERT_EQ(::chmod(ziel.c_str(), 0640), 0);
    // FPfad is a relative symbolic link to ziele/echt.ini, and hart.ini is a second hard link to
    // the same file.
    ASSERT_EQ(::symlink("ziele/echt.ini", FPfad.c_str()), 0);
    const std::string hart = FOrdner + "/hart.ini";
    ASSERT_EQ(::link(ziel.c_str(), hart.c_str()), 0);

    // With a second name present the target is written in place: the hard link sees the new text,
    // FPfad stays a link and the mode stays 0640.
    TIniFile(FPfad).WriteInteger("a", "k", 2);
    EXPECT_TRUE(S_ISLNK(Modus(FPfad)));
    EXPECT_EQ(Lesen(ziel), "[a]\nk=2\n");
    EXPECT_EQ(Lesen(hart), "[a]\nk=2\n");
    EXPECT_EQ(Modus(ziel) & 07777, 0640u);

    // With its second name gone the target is replaced beside itself, through the link.
    ASSERT_EQ(::unlink(hart.c_str()), 0);
    TIniFile(FPfad).WriteInteger("a", "k", 3);
    EXPECT_TRUE(S_ISLNK(Modus(FPfad)));
    EXPECT_EQ(Lesen(ziel), "[a]\nk=3\n");
    EXPECT_EQ(Modus(ziel) & 07777, 0640u);
    // No temporary file is left in the target's folder.
    EXPECT_EQ(Eintraege(ordner), std::vector<std::string>{"echt.ini"});
}

TEST_F(IniDateiTest, ALinkToAnotherUsersFileWritesOnlyWhatThatFileAllows) {
    if (::geteuid() != 0) GTEST_SKIP() << "a file of another user needs root to set up";
    // Root's files in a folder everyone may write to (sticky, like /tmp), seen by "nobody".
    const std::string gemeinsam = FOrdner + "/gemeinsam";
    ASSERT_EQ(::mkdir(gemeinsam.c_str(), 0700), 0);
    // 01777 lets everyone create files there, while the sticky bit lets only owners remove or
    // rename theirs.
    ASSERT_EQ(::chmod(gemeinsam.c_str(), 01777), 0);
    const std::string inhalt = "[a]\nk=1\n";
    // With 0644 nobody may not write root's file, so the write throws and the text stays; with
    // 0666 it may, and the file changes while root stays owner and the mode stays.
    for (mode_t modus : {0644, 0666}) {
        SCOPED_TRACE(modus);
        const std::string fremd = gemeinsam + "/fremd.ini";
        Schreiben(fremd, inhalt);
        ASSERT_EQ(::chmod(fremd.c_str(), modus), 0);
        ::unlink(FPfad.c_str());
        ASSERT_EQ(::symlink(fremd.c_str(), FPfad.c_str()), 0);
        AlsBenutzer(FOrdner, [&] {
            if (modus == 0644) {
                EXPECT_THROW(TIniFile(FPfad).WriteInteger("a", "k", 2), EIniFileException);
            } else {
                TIniFile(FPfad).WriteInteger("a", "k", 2);
            }
        });
        struct stat st {};
        ASSERT_EQ(::stat(fremd.c_str(), &st), 0);
        EXPECT_EQ(st.st_uid, 0u);
        EXPECT_EQ(st.st_mode & 07777, modus);
        EXPECT_TRUE(S_ISLNK(Modus(FPfad)));
        EXPECT_EQ(Lesen(fremd), modus == 0644 ? inhalt : "[a]\nk=2\n");
        // The shared folder holds nothing but the file, so no temporary file was left there.
        EXPECT_EQ(Eintraege(gemeinsam), std::vector<std::string>{"fremd.ini"});
        ASSERT_EQ(::unlink(fremd.c_str()), 0);
    }

    // A link that a third user put there, pointing back at a file of ours: not followed.
    const std::string opfer = FOrdner + "/opfer.ini";
    const std::string gelegt = gemeinsam + "/gelegt.ini";
    ASSERT_EQ(::symlink(opfer.c_str(), gelegt.c_str()), 0);
    // The link gelegt belongs to a third account, neither root nor nobody.
    const passwd* dritter = ::getpwnam("daemon");
    ASSERT_NE(dritter, nullptr);
    ASSERT_EQ(::lchown(gelegt.c_str(), dritter->pw_uid, dritter->pw_gid), 0);
    ::unlink(FPfad.c_str());
    ASSERT_EQ(::symlink(gelegt.c_str(), FPfad.c_str()), 0);
    // nobody owns opfer and may write it, yet going through gelegt the write must throw and opfer
    // keep its text.
    AlsBenutzer(FOrdner, [&] {
        Schreiben(opfer, inhalt);
        EXPECT_THROW(TIniFile(FPfad).WriteInteger("a", "k", 2), EIniFileException);
        EXPECT_EQ(Lesen(opfer), inhalt);
    });
}

TEST_F(IniDateiTest, EachWriteSeesWhatOthersChangedMeanwhile) {
    TIniFile ini(FPfad);
    // TIniFile reads the file again before each read and write, so changes made in between by
    // others are kept.
    ini.WriteInteger("a", "k", 1);
    Schreiben(FPfad, "[a]\nk=1\n[b]\nx=2\n");
    EXPECT_EQ(ini.ReadInteger("b", "x", 0), 2);
    ini.WriteInteger("a", "k", 3);
    EXPECT_EQ(Lesen(FPfad), "[a]\nk=3\n[b]\nx=2\n");
    // Replaced by another file of the same size.
    const std::string anders = FOrdner + "/anders.ini";
    Schreiben(anders, "[a]\nk=3\n[c]\nx=2\n");
    // A rename puts a different file of the same size in place, so the change has to be noticed
    // without a size difference.
    ASSERT_EQ(::rename(anders.c_str(), FPfad.c_str()), 0);
    ini.WriteInteger("a", "k", 4);
    EXPECT_EQ(Lesen(FPfad), "[a]\nk=4\n[c]\nx=2\n");
}

// UTF-16 in the byte order asked for, from UTF-16 text.
std::string Utf16(const std::u16string& text, bool le) {
    std::string bytes;
    for (char16_t c : text) {
        const char hoch = static_cast<char>(c >> 8);
        const char tief = static_cast<char>(c & 0xFF);
        bytes += le ? tief : hoch;
        bytes += le ? hoch : tief;
    }
    return bytes;
}

template <class S> S Umbrechen(S text, const S& umbruch) {
    S ergebnis;
    for (auto c : text) {
        // Each "\n" becomes the given break, for narrow and UTF-16 strings alike, so one text
        // serves for LF, CRLF and CR.
        if (c == '\n')
            ergebnis += umbruch;
        else
            ergebnis += c;
    }
    return ergebnis;
}

TEST_F(IniDateiTest, KeepsTheFilesEncodingAndLineBreaks) {
    // A comment with umlauts and a character outside the basic plane, a key with blanks.
    const std::u16string vorher16 = u"; Größe 😀\n[frmNavolet]\nLeft=10\nTop = 20 \n";
    const std::u16string nachher16 =
        u"; Größe 😀\n[frmNavolet]\nLeft=5\nTop = 20 \nWidth=800\n\n[StatusColors]\nCI_undef=1\n";
    const std::string vorher8 = "; Größe 😀\n[frmNavolet]\nLeft=10\nTop = 20 \n";
    const std::string nachher8 =
        "; Größe 😀\n[frmNavolet]\nLeft=5\nTop = 20 \nWidth=800\n\n[StatusColors]\nCI_undef=1\n";
    // Each encoding is tried with LF, CRLF and CR, twelve files in all.
    for (const char* umbruch : {"\n", "\r\n", "\r"}) {
        const std::u16string umbruch16(umbruch, umbruch + std::strlen(umbruch));
        const struct {
            const char* name;
            std::string vorher;
            std::string nachher;
        } faelle[] = {
            {"UTF-8", Umbrechen(vorher8, std::string(umbruch)),
             Umbrechen(nachher8, std::string(umbruch))},
            {"UTF-8 BOM", "\xEF\xBB\xBF" + Umbrechen(vorher8, std::string(umbruch)),
             "\xEF\xBB\xBF" + Umbrechen(nachher8, std::string(umbruch))},
            {"UTF-16LE", Utf16(u"\uFEFF" + Umbrechen(vorher16, umbruch16), true),
             Utf16(u"\uFEFF" + Umbrechen(nachher16, umbruch16), true)},
            {"UTF-16BE", Utf16(u"\uFEFF" + Umbrechen(vorher16, umbruch16), false),
             Utf16(u"\uFEFF" + Umbrechen(nachher16, umbruch16), false)},
        };
        for (const auto& f : faelle) {
            // The trace reads, for example, "UTF-8 BOM CR LF".
            SCOPED_TRACE(std::string(f.name) + (umbruch[0] == '\r' ? " CR" : "") +
                         (umbruch[std::strlen(umbruch) - 1] == '\n' ? " LF" : ""));
            Schreiben(FPfad, f.vorher);
            // TIniText::Laden goes through the same decoding, so a key with blanks around "=" is
            // found in every encoding.
            EXPECT_EQ(TIniText::Laden(FPfad).ReadInteger("frmNavolet", "Top", 0), 20);
            TIniFile ini(FPfad);
            EXPECT_EQ(ini.ReadInteger("frmNavolet", "Left", 0), 10);
            ini.WriteInteger("frmNavolet", "Left", 5);
            ini.WriteInteger("frmNavolet", "Width", 800);
            ini.WriteInteger("StatusColors", "CI_undef", 1);
            // The file keeps its encoding, its BOM and its line breaks; Width goes after Top and
            // the new section at the end after an empty line.
            EXPECT_EQ(Lesen(FPfad), f.nachher);
            EXPECT_EQ(TIniFile(FPfad).ReadInteger("StatusColors", "CI_undef", 0), 1);
        }
    }
}

TEST(IniKodierung, GivesBackTheSameBytes) {
    const struct {
        std::string bytes;
        std::string text;
    } faelle[] = {
        {"", ""},
        {"plain\r\n\xff\xfe", "plain\r\n\xff\xfe"},
        {"\xEF\xBB\xBF[a]", "\xEF\xBB\xBF[a]"},
        {std::string("\xFF\xFE[\0a\0]\0", 8), "\xEF\xBB\xBF[a]"},
        {std::string("\xFE\xFF\0[\0\xE4", 6), "\xEF\xBB\xBF[\xC3\xA4"},
        // a pair, an unpaired high and low surrogate, an odd last byte
        {std::string("\xFF\xFE\x3D\xD8\x00\xDE", 6), "\xEF\xBB\xBF\xF0\x9F\x98\x80"},
        {std::string("\xFF\xFE\x3D\xD8k\0", 6), "\xEF\xBB\xBF\xED\xA0\xBDk"},
        {std::string("\xFF\xFE\x00\xDE\x3D\xD8", 6), "\xEF\xBB\xBF\xED\xB8\x80\xED\xA0\xBD"},
        {std::string("\xFE\xFF\0k\x01", 5), "\xEF\xBB\xBFk"},
    };
    for (const auto& f : faelle) {
        TIniKodierung kodierung;
        // IniDekodieren gives UTF-8 text and notes the file's encoding in kodierung; IniKodieren
        // with that note must give back the very same bytes.
        EXPECT_EQ(IniDekodieren(f.bytes, kodierung), f.text) << f.text;
        EXPECT_EQ(IniKodieren(f.text, kodierung), f.bytes) << f.text;
    }
    // Bytes that are no UTF-8 cannot go into UTF-16 as they are.
    TIniKodierung le;
    IniDekodieren("\xFF\xFE", le);
    // Such a byte has no UTF-16 form and is replaced rather than copied, giving the two bytes
    // shown.
    EXPECT_EQ(IniKodieren("\xC3", le), "\xFD\xFF");
}

TEST_F(IniDateiTest, TemporaryFilesOfKilledWritersAreRemoved) {
    char host[256] = {};
    ASSERT_EQ(::gethostname(host, sizeof host - 1), 0);
    // A child that exits at once and is reaped gives a process id with no running process behind
    // it.
    const pid_t tot = ::fork();
    ASSERT_GE(tot, 0);
    if (tot == 0) ::_exit(0);
    ASSERT_EQ(::waitpid(tot, nullptr, 0), tot);
    const std::string eigen = ".Navolet.ini.tmp-" + std::string(host) + "-";
    const std::string weg = eigen + std::to_string(tot) + "-1";
    // Kept: one whose writer, the parent of this process, still runs, one of another host, one for
    // another file, one with text after the counter, and a name that is no temporary file at all.
    const std::vector<std::string> bleiben = {
        eigen + std::to_string(::getppid()) + "-1", // its writer still runs
        ".Navolet.ini.tmp-anderer-" + std::to_string(tot) + "-1",
        ".andere.ini.tmp-" + std::string(host) + "-" + std::to_string(tot) + "-1",
        eigen + std::to_string(tot) + "-1x",
        "Navolet.ini.bak",
    };
    for (const std::string& name : bleiben)
        Schreiben(FOrdner + "/" + name, "x");
    Schreiben(FOrdner + "/" + weg, std::string(1000, 'x'));

    TIniFile(FPfad).WriteInteger("a", "k", 1);
    std::vector<std::string> erwartet = bleiben;
    erwartet.push_back("Navolet.ini");
    std::vector<std::string> da = Eintraege(FOrdner);
    std::sort(erwartet.begin(), erwartet.end());
    std::sort(da.begin(), da.end());
    EXPECT_EQ(da, erwartet);
}

TEST_F(IniDateiTest, AFileTooBigIsLeftAloneAndTheDefaultsApply) {
    std::string gross = "[StatusColors]\nLinienbreiteNord=7\n[frmNavolet]\nLeft=10\n";
    // Padded with ";" comment characters to exactly IniGroesseMax bytes; the one byte added below
    // puts FPfad and ungemeldet one byte above the bound.
    gross += std::string(static_cast<std::size_t>(IniGroesseMax) - gross.size(), ';');
    const std::string grenze = FOrdner + "/grenze.ini";
    Schreiben(grenze, gross);
    gross += ';';
    Schreiben(FPfad, gross);
    const std::string ungemeldet = FOrdner + "/ungemeldet.ini";
    Schreiben(ungemeldet, gross);

    // At the bound the file is still read.
    std::string meldung = "?";
    EXPECT_EQ(StatusLesen(grenze, &meldung).LinienBreiteNord, 7);
    EXPECT_EQ(meldung, "");

    // Above it: the defaults, and a message the first time only.
    EXPECT_EQ(StatusLesen(FPfad, &meldung), TDarstellung{});
    EXPECT_EQ(meldung, "Die Einstellungsdatei " + FPfad +
                           " ist größer als 4 MB und wurde nicht gelesen. Es gelten die "
                           "Standardeinstellungen. Die Datei bleibt, wie sie ist; Fensterlage "
                           "und Farben werden nicht darin gespeichert.");
    // The file has been reported once, so a second read gives the defaults without a message.
    EXPECT_EQ(StatusLesen(FPfad, &meldung), TDarstellung{});
    EXPECT_EQ(meldung, "");
    // TIniFile treats an oversized file as empty when reading.
    EXPECT_EQ(TIniFile(FPfad).ReadInteger("frmNavolet", "Left", 0), 0);
    EXPECT_FALSE(TIniFile(FPfad).SectionExists("StatusColors"));
    // The user knows: the writes at close leave it alone without a word.
    StatusSpeichern(FPfad, TDarstellung{});
    TIniFile(FPfad).WriteInteger("frmNavolet", "Left", 1);
    // EXPECT_TRUE over == keeps a failure from printing two strings of several megabytes.
    EXPECT_TRUE(Lesen(FPfad) == gross);

    // A write is the first to meet it: refused once, then left alone silently.
    try {
        // No read has reported this file, so the first write throws with the size as its reason;
        // after that, writes leave it alone without a word and IniZuGrossMeldung has nothing left
        // to report.
        TIniFile(ungemeldet).WriteInteger("frmNavolet", "Left", 1);
        ADD_FAILURE();
    } catch (const EIniFileException& e) {
        EXPECT_EQ(e.Grund(), "die Datei ist größer als 4 MB");
    }
    TIniFile(ungemeldet).WriteInteger("frmNavolet", "Left", 1);
    EXPECT_EQ(IniZuGrossMeldung(ungemeldet), "");
    EXPECT_TRUE(Lesen(ungemeldet) == gross);
}
