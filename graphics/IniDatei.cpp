/*
 * Reads and edits ini-format text while leaving every byte it does not change as it was.
 * TZeilenLeser cuts the text into lines, Zerlegen sorts each line into section, key or other, and
 * Suchen walks them to find a key or the place where it would be inserted; TIniText's reads and
 * WriteString build on that result. IniDekodieren and IniKodieren translate between a file's bytes
 * and the in-memory text so that an unchanged text gives back the same bytes. TIniFile loads the
 * file afresh on each call, and a write reads, decodes, edits in memory, re-encodes and replaces
 * the file through a temporary file, skipping the disk when an existing file's text did not
 * change.
 */
#include "IniDatei.h"
#include "core/Zeichenketten.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace velorin {

// The message names FFileName as the caller gave it, not the target a symbolic link resolves to.
EIniFileException::EIniFileException(const std::string& pfad)
    : std::runtime_error("In " + pfad + " kann nicht geschrieben werden") {}

namespace {

// TZeilenLeser skips this mark so that a first line "[Section]" is still recognised, while the
// mark stays in the text and so survives a write.
constexpr std::string_view Bom = "\xEF\xBB\xBF";

// Only space and tab count; other control characters stay part of names and values, and '\r' never
// gets here because it ends a line.
bool IstLeer(char c) {
    return c == ' ' || c == '\t';
}

std::string_view Trimmen(std::string_view s) {
    while (!s.empty() && IstLeer(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && IstLeer(s.back()))
        s.remove_suffix(1);
    return s;
}

// -1 makes IniZahlLesen reject the whole number.
int HexZiffer(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// One line of the text: [anfang, ende) without its line break, which runs up to naechste.
struct TZeile {
    // Anfang, Ende and Naechste are offsets into the whole text, not into the line.
    std::size_t Anfang;
    std::size_t Ende;
    // One or two bytes past Ende: "a\r\nb" gives Anfang 0, Ende 1, Naechste 3.
    std::size_t Naechste;
    bool Umbruch; // false for a last line without "\n"
};

enum class TZeilenArt { Sonstige, Section, Key };

struct TZeilenInhalt {
    TZeilenArt Art = TZeilenArt::Sonstige;
    std::string_view Name;  // section or key name, trimmed
    // Left unset for other lines; read it only when Art is Key.
    std::size_t WertAnfang; // offset of the first byte after "=" (keys only)
};

// Walks the text line by line; a line ends at "\r\n", "\n" or "\r".
class TZeilenLeser {
public:
    explicit TZeilenLeser(std::string_view text) : FText(text) {
        if (FText.substr(0, Bom.size()) == Bom) FPos = Bom.size();
    }

    // The line ends at the earlier of the next LF and the next CR, and a CR directly followed by
    // LF is one break. Returns false once FPos reaches the end, so a text ending in a line break
    // yields no empty last line.
    bool Naechste(TZeile& z) {
        if (FPos >= FText.size()) return false;
        const std::size_t ende = std::min(Suche('\n', FLf), Suche('\r', FCr));
        z.Anfang = FPos;
        if (ende == FText.size()) {
            z.Ende = FText.size();
            z.Naechste = FText.size();
            z.Umbruch = false;
        } else {
            z.Ende = ende;
            z.Naechste = ende + 1;
            if (FText[ende] == '\r' && ende + 1 < FText.size() && FText[ende + 1] == '\n')
                ++z.Naechste;
            z.Umbruch = true;
        }
        FPos = z.Naechste;
        return true;
    }

private:
    // The next c at or after FPos (the text's size when there is none). The last find is kept
    // until passed, so that a text with only one kind of line break is scanned once.
    std::size_t Suche(char c, std::size_t& gefunden) const {
        // A cached position is reused while it is still at or past FPos; once a search finds
        // nothing it holds the text's size, which is never below FPos, so that kind of break is
        // not searched again. Naechste only calls this with FPos below the size, so the length
        // passed to memchr cannot wrap.
        if (gefunden == std::string_view::npos || gefunden < FPos) {
            const void* p = std::memchr(FText.data() + FPos, c, FText.size() - FPos);
            gefunden = p ? static_cast<std::size_t>(static_cast<const char*>(p) - FText.data())
                         : FText.size();
        }
        return gefunden;
    }

    std::string_view FText;
    std::size_t FPos = 0;
    std::size_t FLf = std::string_view::npos;
    std::size_t FCr = std::string_view::npos;
};

// A line whose first non-blank byte is '[' is a section even without ']'; the name then runs to
// the line's end, and anything after the first ']' is ignored.
TZeilenInhalt Zerlegen(std::string_view text, const TZeile& z) {
    TZeilenInhalt inhalt;
    std::string_view zeile = text.substr(z.Anfang, z.Ende - z.Anfang);
    std::size_t ersterText = 0;
    while (ersterText < zeile.size() && IstLeer(zeile[ersterText]))
        ++ersterText;
    if (ersterText == zeile.size()) return inhalt;
    if (zeile[ersterText] == '[') {
        std::string_view name = zeile.substr(ersterText + 1);
        name = name.substr(0, name.find(']'));
        inhalt.Art = TZeilenArt::Section;
        inhalt.Name = Trimmen(name);
        return inhalt;
    }
    // A ';' counts as a comment only as the first non-blank byte; after a key it belongs to the
    // value.
    if (zeile[ersterText] == ';') return inhalt;
    std::size_t gleich = zeile.find('=');
    // A non-blank line without '=' is neither key nor section and is skipped by every search.
    if (gleich == std::string_view::npos) return inhalt;
    inhalt.Art = TZeilenArt::Key;
    // The key is split at the first '=', so the value may hold further '=' characters.
    inhalt.Name = Trimmen(zeile.substr(0, gleich));
    inhalt.WertAnfang = z.Anfang + gleich + 1;
    return inhalt;
}

bool ZeileLeer(std::string_view text, const TZeile& z) {
    return Trimmen(text.substr(z.Anfang, z.Ende - z.Anfang)).empty();
}

// Where a key stands, or where it would go.
struct TFundstelle {
    bool SectionGefunden = false;
    bool KeyGefunden = false;
    TZeile KeyZeile{};
    std::size_t WertAnfang = 0;
    // End (after the line break) of the last non-blank line of the first matching section.
    std::size_t SectionEnde = 0;
    // True when that line has no line break (it is the last line of the text).
    bool SectionEndeOhneUmbruch = false;
};

// Section and key compare trimmed and without case. Later sections with the same name are still
// searched for the key, but only the first one sets SectionEnde, where WriteString adds a missing
// key.
TFundstelle Suchen(std::string_view text, std::string_view section, std::string_view key) {
    section = Trimmen(section);
    key = Trimmen(key);
    TFundstelle f;
    TZeilenLeser leser(text);
    TZeile z;
    bool inSection = false;
    bool inErsterSection = false;
    while (leser.Naechste(z)) {
        TZeilenInhalt inhalt = Zerlegen(text, z);
        if (inhalt.Art == TZeilenArt::Section) {
            // Reset on every header, so tracking of the first section's last line stops at the
            // next section.
            inErsterSection = false;
            inSection = GleichOhneFall(inhalt.Name, section);
            if (inSection && !f.SectionGefunden) {
                f.SectionGefunden = true;
                inErsterSection = true;
            }
        }
        // The header itself is non-blank, so SectionEnde is at least the end of the header line.
        // For "[A]\nx=1\n\n[B]" it is 8, just after "x=1\n", so a new key goes before the blank
        // line.
        if (inErsterSection && !ZeileLeer(text, z)) {
            f.SectionEnde = z.Naechste;
            f.SectionEndeOhneUmbruch = !z.Umbruch;
        }
        if (inSection && inhalt.Art == TZeilenArt::Key && GleichOhneFall(inhalt.Name, key)) {
            f.KeyGefunden = true;
            f.KeyZeile = z;
            f.WertAnfang = inhalt.WertAnfang;
            return f;
        }
    }
    return f;
}

bool HatUmbruch(std::string_view s) {
    return s.find_first_of("\r\n") != std::string_view::npos;
}

// These rules make the line that WriteString writes parse back to the same section, key and value;
// the section is checked untrimmed, the key also after trimming.
void NamenPruefen(std::string_view section, std::string_view key, std::string_view wert) {
    std::string_view k = Trimmen(key);
    if (HatUmbruch(section) || section.find(']') != std::string_view::npos || HatUmbruch(key) ||
        key.find('=') != std::string_view::npos || k.empty() || k.front() == '[' ||
        k.front() == ';' || HatUmbruch(wert)) {
        throw std::invalid_argument("Ungültiger Abschnitt, Schlüssel oder Wert für die "
                                    "Einstellungsdatei");
    }
}

// The first line break of the text; "\n" for a text without one.
std::string_view Zeilenumbruch(std::string_view text) {
    // "a\r\nb" gives "\r\n", "a\rb" gives "\r", and a text whose first break is LF, or that has
    // none, gives "\n".
    const std::size_t i = text.find_first_of("\r\n");
    if (i == std::string_view::npos || text[i] == '\n') return "\n";
    return i + 1 < text.size() && text[i + 1] == '\n' ? "\r\n" : "\r";
}

// --- UTF-16 ---

void Utf8Anhaengen(std::string& s, std::uint32_t cp) {
    // Code points from 0xD800 to 0xDFFF get the three-byte form as well, which Utf8Lesen accepts,
    // so unpaired surrogates from IniDekodieren go back to UTF-16 unchanged.
    if (cp < 0x80) {
        s += static_cast<char>(cp);
    } else if (cp < 0x800) {
        s += static_cast<char>(0xC0 | (cp >> 6));
        s += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        s += static_cast<char>(0xE0 | (cp >> 12));
        s += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        s += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        s += static_cast<char>(0xF0 | (cp >> 18));
        s += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        s += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        s += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// The next code point of UTF-8 text; surrogates in their three-byte form count as well. False
// (one byte used) for anything else.
bool Utf8Lesen(std::string_view s, std::size_t& i, std::uint32_t& cp) {
    // Precondition: i is below s.size(). Lead bytes 0xC0, 0xC1 and 0xF5 upward are rejected, and
    // the min check rejects overlong three- and four-byte forms. On failure only one byte is used,
    // so IniKodieren writes one U+FFFD for each bad byte; for a truncated "\xE2\x82" the loop
    // stops at the missing third byte.
    const auto b = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    const auto folge = [&](std::size_t k) { return k < s.size() && (b(k) & 0xC0) == 0x80; };
    const unsigned c = b(i);
    std::size_t laenge = 0;
    std::uint32_t min = 0;
    if (c < 0x80) {
        cp = c;
        ++i;
        return true;
    }
    if (c >= 0xC2 && c <= 0xDF) {
        laenge = 2;
        cp = c & 0x1F;
        min = 0x80;
    } else if (c >= 0xE0 && c <= 0xEF) {
        laenge = 3;
        cp = c & 0x0F;
        min = 0x800;
    } else if (c >= 0xF0 && c <= 0xF4) {
        laenge = 4;
        cp = c & 0x07;
        min = 0x10000;
    } else {
        ++i;
        return false;
    }
    for (std::size_t k = 1; k < laenge; ++k) {
        if (!folge(i + k)) {
            ++i;
            return false;
        }
        cp = (cp << 6) | (b(i + k) & 0x3F);
    }
    if (cp < min || cp > 0x10FFFF) {
        ++i;
        return false;
    }
    i += laenge;
    return true;
}

// --- Files ---

// Reads a regular file as a whole. False when it exists but cannot be read (or is no regular
// file); a missing file is empty and counts as read.
bool DateiLesen(const std::string& pfad, std::string& inhalt, bool& vorhanden, mode_t& modus) {
    inhalt.clear();
    vorhanden = false;
    // O_NONBLOCK: a FIFO under the settings name must not stall the program.
    int fd = ::open(pfad.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    // A missing file succeeds with vorhanden false; any other failure to open, such as a denied
    // permission, fails, which stops TIniFile::WriteString from replacing the file.
    if (fd < 0) return errno == ENOENT;
    vorhanden = true;
    struct stat st {};
    // A directory or FIFO fails here with vorhanden true; modus is only set for a regular file and
    // keeps all permission bits, including set-id and sticky bits.
    bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    if (ok) {
        modus = st.st_mode & 07777;
        // Only a hint: reading goes on until end of file, so a file that grows meanwhile is still
        // read whole.
        if (st.st_size > 0) inhalt.reserve(static_cast<std::size_t>(st.st_size));
        char puffer[65536];
        for (;;) {
            ssize_t n = ::read(fd, puffer, sizeof puffer);
            if (n > 0) {
                inhalt.append(puffer, static_cast<std::size_t>(n));
            } else if (n == 0) {
                break;
            } else if (errno != EINTR) {
                ok = false;
                break;
            }
        }
    }
    ::close(fd);
    // Cleared so that no caller ever works with part of a file.
    if (!ok) inhalt.clear();
    return ok;
}

// write may take fewer bytes than asked, so the loop continues from where it stopped; an
// interrupted call is repeated.
bool AllesSchreiben(int fd, const std::string& text) {
    std::size_t geschrieben = 0;
    while (geschrieben < text.size()) {
        ssize_t n = ::write(fd, text.data() + geschrieben, text.size() - geschrieben);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        geschrieben += static_cast<std::size_t>(n);
    }
    return true;
}

// The file the name stands for: a symbolic link is followed, so that the link survives.
std::string Ziel(const std::string& pfad) {
    struct stat st {};
    // Only a name that is itself a link is resolved; when realpath fails, for instance for a link
    // whose target is missing, the name itself is used.
    if (::lstat(pfad.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
        char* echt = ::realpath(pfad.c_str(), nullptr);
        if (echt) {
            std::string ergebnis(echt);
            std::free(echt);
            return ergebnis;
        }
    }
    return pfad;
}

// Writes the text to a temporary file beside the target and renames it over the target, so
// the file is always either the old or the new one, never a half.
bool Ersetzen(const std::string& ziel, const std::string& text, bool vorhanden, mode_t modus) {
    static unsigned zaehler = 0;
    std::string temp;
    int fd = -1;
    // O_EXCL never opens an existing file; a name in use leads to the next number, up to 100
    // attempts, while any other error fails at once.
    for (int versuch = 0; versuch < 100 && fd < 0; ++versuch) {
        temp = ziel + ".tmp" + std::to_string(::getpid()) + "-" + std::to_string(++zaehler);
        // 0666 is reduced by the umask; for an existing file fchmod then copies its mode so the
        // replacement keeps its permissions.
        fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST) return false;
    }
    if (fd < 0) return false;
    bool ok =
        (!vorhanden || ::fchmod(fd, modus) == 0) && AllesSchreiben(fd, text) && ::fsync(fd) == 0;
    // close always runs, and its failure also counts, since it can report a failed write.
    ok = ::close(fd) == 0 && ok;
    // The temporary file lies in the target's folder, so the rename stays within one file system
    // and replaces the target in one step.
    if (ok) ok = ::rename(temp.c_str(), ziel.c_str()) == 0;
    if (!ok) {
        ::unlink(temp.c_str());
        return false;
    }
    // For "/etc/x.ini" this gives "/etc/"; a name without '/' gives find_last_of's npos plus one,
    // that is 0, an empty string and so ".".
    std::string ordner = ziel.substr(0, ziel.find_last_of('/') + 1);
    if (ordner.empty()) ordner = ".";
    int dfd = ::open(ordner.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // Syncing the folder makes the rename itself durable; a failure is ignored because the file
    // has already been replaced.
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
    return true;
}

} // namespace

// Without a UTF-16 byte order mark the bytes are the text, unchanged. With one, the mark itself
// decodes to U+FEFF and becomes the UTF-8 mark that TZeilenLeser skips.
std::string IniDekodieren(std::string_view bytes, TIniKodierung& kodierung) {
    kodierung = TIniKodierung{};
    const bool le = bytes.substr(0, 2) == "\xFF\xFE";
    const bool be = bytes.substr(0, 2) == "\xFE\xFF";
    if (!le && !be) return std::string(bytes);
    kodierung.Art = le ? TIniKodierung::TArt::Utf16LE : TIniKodierung::TArt::Utf16BE;
    if (bytes.size() % 2 != 0) {
        kodierung.Rest = std::string(bytes.substr(bytes.size() - 1));
        bytes.remove_suffix(1);
    }
    // One 16-bit unit, taking the byte order from the mark.
    const auto einheit = [&](std::size_t i) -> std::uint32_t {
        const auto a = static_cast<unsigned char>(bytes[2 * i]);
        const auto b = static_cast<unsigned char>(bytes[2 * i + 1]);
        return le ? (b << 8 | a) : (a << 8 | b);
    };
    std::string text;
    // A two-byte unit becomes at most three UTF-8 bytes, so this reserves the most the text can
    // need.
    text.reserve(bytes.size() * 3 / 2);
    const std::size_t n = bytes.size() / 2;
    for (std::size_t i = 0; i < n; ++i) {
        const std::uint32_t u = einheit(i);
        if (u >= 0xD800 && u <= 0xDBFF && i + 1 < n) {
            const std::uint32_t v = einheit(i + 1);
            if (v >= 0xDC00 && v <= 0xDFFF) {
                // A high surrogate followed by a low one forms one code point: 0xD83D, 0xDE00
                // gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
                Utf8Anhaengen(text, 0x10000 + ((u - 0xD800) << 10) + (v - 0xDC00));
                ++i;
                continue;
            }
        }
        // Any other unit, an unpaired surrogate included, is appended as it stands.
        Utf8Anhaengen(text, u);
    }
    return text;
}

std::string IniKodieren(std::string_view text, const TIniKodierung& kodierung) {
    // Text that came from plain bytes goes back as it is.
    if (kodierung.Art == TIniKodierung::TArt::Bytes) return std::string(text) + kodierung.Rest;
    const bool le = kodierung.Art == TIniKodierung::TArt::Utf16LE;
    std::string bytes;
    bytes.reserve(text.size() * 2 + kodierung.Rest.size());
    const auto einheit = [&](std::uint32_t u) {
        const char hoch = static_cast<char>(u >> 8);
        const char tief = static_cast<char>(u & 0xFF);
        bytes += le ? tief : hoch;
        bytes += le ? hoch : tief;
    };
    for (std::size_t i = 0; i < text.size();) {
        std::uint32_t cp = 0;
        if (!Utf8Lesen(text, i, cp)) cp = 0xFFFD;
        if (cp >= 0x10000) {
            // The reverse of IniDekodieren's pairing: 0x1F600 minus 0x10000 is 0xF600, giving
            // 0xD800 + 0x3D and 0xDC00 + 0x200.
            einheit(0xD800 + ((cp - 0x10000) >> 10));
            einheit(0xDC00 + ((cp - 0x10000) & 0x3FF));
        } else {
            einheit(cp);
        }
    }
    bytes += kodierung.Rest;
    return bytes;
}

bool IniZahlLesen(std::string_view text, std::int32_t& zahl) {
    std::string_view s = Trimmen(text);
    bool negativ = false;
    if (!s.empty() && (s.front() == '+' || s.front() == '-')) {
        negativ = s.front() == '-';
        s.remove_prefix(1);
    }
    if (s.empty()) return false;
    // "0x" alone is too short for this branch and fails in the decimal loop at the 'x'.
    if (s.size() > 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X')) {
        s.remove_prefix(2);
        std::uint64_t wert = 0;
        for (char c : s) {
            int ziffer = HexZiffer(c);
            if (ziffer < 0) return false;
            wert = wert * 16 + static_cast<unsigned>(ziffer);
            // Checked after every digit, so the 64-bit sum never overflows and leading zeros are
            // allowed.
            if (wert > 0xFFFFFFFFu) return false;
        }
        std::uint32_t bits = static_cast<std::uint32_t>(wert);
        // Negation modulo 2^32: "-0x1" gives 0xFFFFFFFF, which is -1.
        if (negativ) bits = 0u - bits;
        zahl = static_cast<std::int32_t>(bits);
        return true;
    }
    std::int64_t wert = 0;
    for (char c : s) {
        if (c < '0' || c > '9') return false;
        wert = wert * 10 + (c - '0');
        // One above INT32_MAX is allowed so that "-2147483648" passes; the check below then
        // rejects "2147483648" without a sign.
        if (wert > std::int64_t{INT32_MAX} + 1) return false;
    }
    if (negativ) wert = -wert;
    if (wert > INT32_MAX || wert < INT32_MIN) return false;
    zahl = static_cast<std::int32_t>(wert);
    return true;
}

// The result of DateiLesen is not checked: an unreadable file leaves the content empty and so
// gives an empty text. A UTF-16 file still reads as UTF-8 text; its encoding only matters for
// writing.
TIniText TIniText::Laden(const std::string& pfad) {
    std::string inhalt;
    bool vorhanden = false;
    mode_t modus = 0;
    DateiLesen(pfad, inhalt, vorhanden, modus);
    TIniKodierung kodierung;
    return TIniText(IniDekodieren(inhalt, kodierung));
}

// The value runs from after the '=' to the line's end, trimmed, so "x = a=b ; c" gives "a=b ; c".
bool TIniText::Lesen(std::string_view section, std::string_view key, std::string& wert) const {
    TFundstelle f = Suchen(FText, section, key);
    if (!f.KeyGefunden) return false;
    wert = std::string(
        Trimmen(std::string_view(FText).substr(f.WertAnfang, f.KeyZeile.Ende - f.WertAnfang)));
    return true;
}

std::string TIniText::ReadString(std::string_view section, std::string_view key,
                                 std::string_view standard) const {
    std::string wert;
    if (Lesen(section, key, wert)) return wert;
    return std::string(standard);
}

// A value that is present but no valid number also gives standard.
std::int32_t TIniText::ReadInteger(std::string_view section, std::string_view key,
                                   std::int32_t standard) const {
    std::string wert;
    std::int32_t zahl = 0;
    if (Lesen(section, key, wert) && IniZahlLesen(wert, zahl)) return zahl;
    return standard;
}

// Passes an empty key; only SectionGefunden is used.
bool TIniText::SectionExists(std::string_view section) const {
    return Suchen(FText, section, {}).SectionGefunden;
}

bool TIniText::ValueExists(std::string_view section, std::string_view key) const {
    return Suchen(FText, section, key).KeyGefunden;
}

void TIniText::WriteString(std::string_view section, std::string_view key, std::string_view wert) {
    NamenPruefen(section, key, wert);
    TFundstelle f = Suchen(FText, section, key);
    // Taken before the edit, so added lines use the text's first kind of break.
    std::string_view umbruch = Zeilenumbruch(FText);
    if (f.KeyGefunden) {
        // Only the value itself changes; the blanks around it stay as the user left them.
        std::size_t a = f.WertAnfang;
        std::size_t b = f.KeyZeile.Ende;
        while (a < b && IstLeer(FText[a]))
            ++a;
        while (b > a && IstLeer(FText[b - 1]))
            --b;
        FText.replace(a, b - a, wert);
        return;
    }
    std::string zeile(Trimmen(key));
    zeile += '=';
    zeile += wert;
    zeile += umbruch;
    if (f.SectionGefunden) {
        // When the section's last line has no break, a break comes first so that the new key
        // starts a line of its own.
        if (f.SectionEndeOhneUmbruch) zeile.insert(0, umbruch);
        FText.insert(f.SectionEnde, zeile);
        return;
    }
    // The last line: ended by a line break, and blank?
    bool mitUmbruch = true;
    bool leer = true;
    TZeilenLeser leser(FText);
    TZeile z;
    while (leser.Naechste(z)) {
        mitUmbruch = z.Umbruch;
        leer = ZeileLeer(FText, z);
    }
    std::string neu;
    // For "[A]\nx=1", writing key y in section B appends "\n\n[B]\ny=2\n".
    if (!mitUmbruch) neu += umbruch;
    // A blank line between sections, unless the text ends with one already.
    if (!leer) neu += umbruch;
    neu += '[';
    neu += Trimmen(section);
    neu += ']';
    neu += umbruch;
    neu += zeile;
    FText += neu;
}

void TIniText::WriteInteger(std::string_view section, std::string_view key, std::int32_t wert) {
    WriteString(section, key, std::to_string(wert));
}

// Every call reads the file anew, so two reads in a row can see different contents.
std::string TIniFile::ReadString(std::string_view section, std::string_view key,
                                 std::string_view standard) const {
    return TIniText::Laden(FFileName).ReadString(section, key, standard);
}

std::int32_t TIniFile::ReadInteger(std::string_view section, std::string_view key,
                                   std::int32_t standard) const {
    return TIniText::Laden(FFileName).ReadInteger(section, key, standard);
}

bool TIniFile::SectionExists(std::string_view section) const {
    return TIniText::Laden(FFileName).SectionExists(section);
}

bool TIniFile::ValueExists(std::string_view section, std::string_view key) const {
    return TIniText::Laden(FFileName).ValueExists(section, key);
}

void TIniFile::WriteString(std::string_view section, std::string_view key, std::string_view wert) {
    // Checked before touching the disk, so bad arguments throw std::invalid_argument without
    // reading the file.
    NamenPruefen(section, key, wert);
    // The resolved target is read and replaced, so a symbolic link at FFileName stays a link.
    std::string ziel = Ziel(FFileName);
    std::string inhalt;
    bool vorhanden = false;
    mode_t modus = 0;
    // A file that exists but cannot be read is not replaced: its content would be lost.
    if (!DateiLesen(ziel, inhalt, vorhanden, modus)) throw EIniFileException(FFileName);
    TIniKodierung kodierung;
    const TIniText alt(IniDekodieren(inhalt, kodierung));
    TIniText text = alt;
    text.WriteString(section, key, wert);
    // An existing file whose text did not change is not rewritten; a missing file is always
    // created.
    if (vorhanden && text.Text() == alt.Text()) return;
    // Encoded in the file's own form, with any odd last byte of a UTF-16 file put back.
    if (!Ersetzen(ziel, IniKodieren(text.Text(), kodierung), vorhanden, modus))
        throw EIniFileException(FFileName);
}

// Written in decimal, which IniZahlLesen reads back.
void TIniFile::WriteInteger(std::string_view section, std::string_view key, std::int32_t wert) {
    WriteString(section, key, std::to_string(wert));
}

} // namespace velorin
