#include "storage/IniDatei.h"
#include "core/Systemgrund.h"
#include "core/Zeichenketten.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <mutex>
#include <set>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace velorin {

EIniFileException::EIniFileException(const std::string& pfad, std::string grund)
    : std::runtime_error("In " + pfad + " kann nicht geschrieben werden"),
      FGrund(std::move(grund)) {}

namespace {

constexpr std::string_view Bom = "\xEF\xBB\xBF";

int HexZiffer(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// One line of the text: [anfang, ende) without its line break, which runs up to naechste.
struct TZeile {
    std::size_t Anfang;
    std::size_t Ende;
    std::size_t Naechste;
    bool Umbruch; // false for a last line without a line break
};

enum class TZeilenArt { Sonstige, Section, Key };

struct TZeilenInhalt {
    TZeilenArt Art = TZeilenArt::Sonstige;
    std::string_view Name;  // section or key name, trimmed
    std::size_t WertAnfang; // offset of the first byte after "=" (keys only)
};

// Walks the text line by line; a line ends at "\r\n", "\n" or "\r".
class TZeilenLeser {
public:
    explicit TZeilenLeser(std::string_view text) : FText(text) {
        if (FText.substr(0, Bom.size()) == Bom) FPos = Bom.size();
    }

    bool Naechste(TZeile& z) {
        if (FPos >= FText.size()) return false;
        // A "\r" counts only before the next "\n": each byte is looked at about once.
        if (FLf == std::string_view::npos || FLf < FPos) FLf = Finde('\n', FText.size());
        const std::size_t ende = Finde('\r', FLf);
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
    // The first c in [FPos, bis), else bis.
    std::size_t Finde(char c, std::size_t bis) const {
        const void* p = std::memchr(FText.data() + FPos, c, bis - FPos);
        return p ? static_cast<std::size_t>(static_cast<const char*>(p) - FText.data()) : bis;
    }

    std::string_view FText;
    std::size_t FPos = 0;
    std::size_t FLf = std::string_view::npos; // the next "\n" at or after FPos, once found
};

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
    if (zeile[ersterText] == ';') return inhalt;
    std::size_t gleich = zeile.find('=');
    if (gleich == std::string_view::npos) return inhalt;
    inhalt.Art = TZeilenArt::Key;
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
            inErsterSection = false;
            inSection = GleichOhneFall(inhalt.Name, section);
            if (inSection && !f.SectionGefunden) {
                f.SectionGefunden = true;
                inErsterSection = true;
            }
        }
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
    const std::size_t i = text.find_first_of("\r\n");
    if (i == std::string_view::npos || text[i] == '\n') return "\n";
    return i + 1 < text.size() && text[i + 1] == '\n' ? "\r\n" : "\r";
}

// --- UTF-16 ---

void Utf8Anhaengen(std::string& s, std::uint32_t cp) {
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

// A file descriptor that is closed with the object.
class TFd {
public:
    explicit TFd(int fd = -1) : FFd(fd) {}
    ~TFd() {
        if (FFd >= 0) ::close(FFd);
    }
    TFd(const TFd&) = delete;
    TFd& operator=(const TFd&) = delete;
    TFd& operator=(TFd&& o) noexcept {
        std::swap(FFd, o.FFd);
        return *this;
    }
    int Get() const { return FFd; }
    bool Offen() const { return FFd >= 0; }

private:
    int FFd;
};

TIniFile::TStand StandVon(const struct stat& st) {
    TIniFile::TStand s;
    s.Dev = static_cast<std::uint64_t>(st.st_dev);
    s.Ino = static_cast<std::uint64_t>(st.st_ino);
    s.Groesse = static_cast<std::int64_t>(st.st_size);
    s.MSek = static_cast<std::int64_t>(st.st_mtim.tv_sec);
    s.MNsek = static_cast<std::int64_t>(st.st_mtim.tv_nsec);
    s.CSek = static_cast<std::int64_t>(st.st_ctim.tv_sec);
    s.CNsek = static_cast<std::int64_t>(st.st_ctim.tv_nsec);
    return s;
}

// Reads the open file as a whole: 0, EFBIG when it holds more than IniGroesseMax bytes (it may
// have grown since it was looked at), or the errno of a failed read.
int AllesLesen(int fd, std::int64_t groesse, std::string& bytes) {
    bytes.clear();
    if (groesse > 0) bytes.reserve(static_cast<std::size_t>(groesse));
    char puffer[65536];
    for (;;) {
        const ssize_t n = ::read(fd, puffer, sizeof puffer);
        if (n > 0) {
            bytes.append(puffer, static_cast<std::size_t>(n));
            if (bytes.size() > static_cast<std::size_t>(IniGroesseMax)) return EFBIG;
        } else if (n == 0) {
            return 0;
        } else if (errno != EINTR) {
            return errno;
        }
    }
}

// Opens a settings file for reading. Anything but a regular file (a device, say) is not opened;
// O_NONBLOCK keeps a FIFO put in its place meanwhile from stalling the program.
int LesenOeffnen(const std::string& pfad) {
    struct stat st {};
    if (::stat(pfad.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return -1;
    return ::open(pfad.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
}

// Writes the whole text from the start of the file.
bool AllesSchreiben(int fd, std::string_view text) {
    std::size_t geschrieben = 0;
    while (geschrieben < text.size()) {
        const ssize_t n = ::pwrite(fd, text.data() + geschrieben, text.size() - geschrieben,
                                   static_cast<off_t>(geschrieben));
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        geschrieben += static_cast<std::size_t>(n);
    }
    return true;
}

// The files that are too big and of which the user has been told in this run.
std::mutex GemeldetMutex;
std::set<std::string> Gemeldet;

bool SchonGemeldet(const std::string& pfad, bool merken) {
    std::lock_guard<std::mutex> sperre(GemeldetMutex);
    if (Gemeldet.count(pfad) != 0) return true;
    if (merken) Gemeldet.insert(pfad);
    return false;
}

std::string GroesseText() {
    return std::to_string(IniGroesseMax / (1024 * 1024)) + " MB";
}

constexpr const char* KeineDatei = "ist keine gewöhnliche Datei";

std::string ZuGrossGrund() {
    return "die Datei ist größer als " + GroesseText();
}

// Where a write goes: the folder and the name in it, after following symbolic links.
struct TOrt {
    std::string Ordner;
    std::string Name;
};

std::string OrdnerVon(const std::string& pfad) {
    const std::size_t schnitt = pfad.find_last_of('/');
    return schnitt == std::string::npos ? "./" : pfad.substr(0, schnitt + 1);
}

// Follows the links the name stands for, as the system would: a link in a folder that everyone
// may write to (sticky, like /tmp) is followed only when it is ours or the folder owner's, so
// that nobody can plant a link that sends our write elsewhere.
int OrtFinden(const std::string& pfad, TOrt& ort) {
    std::string p = pfad;
    for (int links = 0;; ++links) {
        struct stat st {};
        if (::lstat(p.c_str(), &st) != 0) break;
        if (!S_ISLNK(st.st_mode)) {
            // Anything but a file (a device, say) is not even opened.
            if (S_ISDIR(st.st_mode)) return EISDIR;
            if (!S_ISREG(st.st_mode)) return EINVAL;
            break;
        }
        if (links == 40) return ELOOP;
        struct stat ordner {};
        if (::stat(OrdnerVon(p).c_str(), &ordner) != 0) return errno;
        if ((ordner.st_mode & S_ISVTX) && (ordner.st_mode & S_IWOTH) && st.st_uid != ::geteuid() &&
            st.st_uid != ordner.st_uid)
            return EACCES;
        std::string ziel(static_cast<std::size_t>(PATH_MAX), '\0');
        const ssize_t n = ::readlink(p.c_str(), ziel.data(), ziel.size());
        if (n < 0) return errno;
        if (static_cast<std::size_t>(n) >= ziel.size()) return ENAMETOOLONG;
        ziel.resize(static_cast<std::size_t>(n));
        if (ziel.empty()) return ENOENT;
        p = ziel.front() == '/' ? ziel : OrdnerVon(p) + ziel;
    }
    ort.Ordner = OrdnerVon(p);
    ort.Name = p.substr(p.find_last_of('/') + 1);
    if (ort.Name.empty() || ort.Name == "." || ort.Name == "..") return EISDIR;
    return 0;
}

// Temporary files are named "." + the file's name + ".tmp-" + host + "-" + process id + "-" +
// number, so that ours are known and a dead writer's can be told from a live one's.
std::string TempPraefix(const std::string& name) {
    char host[256] = {};
    ::gethostname(host, sizeof host - 1);
    std::string h;
    for (const char* c = host; *c != '\0' && h.size() < 64; ++c) {
        const bool ok = (*c >= 'a' && *c <= 'z') || (*c >= 'A' && *c <= 'Z') ||
                        (*c >= '0' && *c <= '9') || *c == '.' || *c == '-' || *c == '_';
        h += ok ? *c : '_';
    }
    // Short enough that the whole name stays within the system's limit.
    return "." + name.substr(0, 120) + ".tmp-" + h + "-";
}

bool NurZiffern(std::string_view s) {
    if (s.empty() || s.size() > 10) return false;
    for (char c : s)
        if (c < '0' || c > '9') return false;
    return true;
}

// Removes the temporary files of the file that writers of ours left when they were killed: only
// regular files of this user whose process is gone.
void Aufraeumen(int ordner, const std::string& name) {
    const int kopie = ::fcntl(ordner, F_DUPFD_CLOEXEC, 0);
    if (kopie < 0) return;
    DIR* d = ::fdopendir(kopie);
    if (d == nullptr) {
        ::close(kopie);
        return;
    }
    const std::string praefix = TempPraefix(name);
    while (const dirent* e = ::readdir(d)) {
        const std::string_view eintrag = e->d_name;
        if (eintrag.substr(0, praefix.size()) != praefix) continue;
        const std::string_view rest = eintrag.substr(praefix.size());
        const std::size_t strich = rest.find('-');
        if (strich == std::string_view::npos || !NurZiffern(rest.substr(0, strich)) ||
            !NurZiffern(rest.substr(strich + 1)))
            continue;
        const long long pid = std::stoll(std::string(rest.substr(0, strich)));
        if (pid <= 0 || pid > INT_MAX || pid == ::getpid()) continue;
        if (::kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH) continue;
        struct stat st {};
        if (::fstatat(ordner, e->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode) &&
            st.st_uid == ::geteuid())
            ::unlinkat(ordner, e->d_name, 0);
    }
    ::closedir(d);
}

// Removes the temporary file unless it was renamed into place.
class TTempDatei {
public:
    TTempDatei(int ordner, std::string name) : FOrdner(ordner), FName(std::move(name)) {}
    ~TTempDatei() {
        if (!FUebernommen) ::unlinkat(FOrdner, FName.c_str(), 0);
    }
    TTempDatei(const TTempDatei&) = delete;
    TTempDatei& operator=(const TTempDatei&) = delete;
    void Uebernommen() { FUebernommen = true; }

private:
    int FOrdner;
    std::string FName;
    bool FUebernommen = false;
};

// The folder a write goes to. One we may write to but not list is opened all the same: writing
// works, only tidying up does not.
int OrdnerOeffnen(const std::string& ordner) {
    const int fd = ::open(ordner.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0 || errno != EACCES) return fd;
    return ::open(ordner.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
}

// Rewrites the open file where it stands. The room the new bytes need is taken first, so that a
// full disk stops the write before anything is overwritten. Returns 0 or the errno of the
// failure; bekannt tells whether danach holds the file's identity afterwards.
int AnOrtSchreiben(int fd, off_t alteGroesse, std::string_view bytes, struct stat& danach,
                   bool& bekannt) {
    const auto neuGroesse = static_cast<off_t>(bytes.size());
    if (neuGroesse > alteGroesse &&
        ::fallocate(fd, FALLOC_FL_KEEP_SIZE, alteGroesse, neuGroesse - alteGroesse) != 0 &&
        errno != EOPNOTSUPP)
        return errno;
    if (!AllesSchreiben(fd, bytes) || ::ftruncate(fd, neuGroesse) != 0 || ::fsync(fd) != 0)
        return errno;
    bekannt = ::fstat(fd, &danach) == 0;
    return 0;
}

// Writes a temporary file beside the target and renames it over it: the file is always either
// the old or the new one, never a half. alt is the file replaced, whose group and mode the new
// one takes; null when there is none. Returns like AnOrtSchreiben.
int UeberTempErsetzen(int ordner, const std::string& name, const struct stat* alt,
                      std::string_view bytes, struct stat& danach, bool& bekannt) {
    static std::atomic<unsigned> zaehler{0};
    const std::string praefix = TempPraefix(name) + std::to_string(::getpid()) + "-";
    TFd temp;
    std::string tempName;
    for (int versuch = 0; versuch < 100 && !temp.Offen(); ++versuch) {
        tempName = praefix + std::to_string(++zaehler);
        temp =
            TFd(::openat(ordner, tempName.c_str(),
                         O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, alt ? 0600 : 0666));
        if (!temp.Offen() && errno != EEXIST) return errno;
    }
    if (!temp.Offen()) return EEXIST;
    TTempDatei aufraeumen(ordner, tempName);
    if (alt) {
        // The group where we may keep it (we must belong to it), the mode in any case.
        if (alt->st_gid != ::getegid())
            (void)::fchown(temp.Get(), static_cast<uid_t>(-1), alt->st_gid);
        if (::fchmod(temp.Get(), alt->st_mode & 07777) != 0) return errno;
    }
    if (!AllesSchreiben(temp.Get(), bytes) || ::fsync(temp.Get()) != 0 ||
        ::renameat(ordner, tempName.c_str(), ordner, name.c_str()) != 0)
        return errno;
    aufraeumen.Uebernommen();
    // The identity the file has now (a rename changes its change time).
    bekannt = ::fstat(temp.Get(), &danach) == 0;
    ::fsync(ordner);
    return 0;
}

} // namespace

bool TIniFile::TStand::operator==(const TStand& o) const {
    return Dev == o.Dev && Ino == o.Ino && Groesse == o.Groesse && MSek == o.MSek &&
           MNsek == o.MNsek && CSek == o.CSek && CNsek == o.CNsek;
}

std::string IniDekodieren(std::string datei, TIniKodierung& kodierung) {
    kodierung = TIniKodierung{};
    std::string_view bytes = datei;
    const bool le = bytes.substr(0, 2) == "\xFF\xFE";
    const bool be = bytes.substr(0, 2) == "\xFE\xFF";
    if (!le && !be) return datei;
    kodierung.Art = le ? TIniKodierung::TArt::Utf16LE : TIniKodierung::TArt::Utf16BE;
    if (bytes.size() % 2 != 0) {
        kodierung.Rest = std::string(bytes.substr(bytes.size() - 1));
        bytes.remove_suffix(1);
    }
    const auto einheit = [&](std::size_t i) -> std::uint32_t {
        const auto a = static_cast<unsigned char>(bytes[2 * i]);
        const auto b = static_cast<unsigned char>(bytes[2 * i + 1]);
        return le ? (b << 8 | a) : (a << 8 | b);
    };
    std::string text;
    text.reserve(bytes.size() * 3 / 2);
    const std::size_t n = bytes.size() / 2;
    for (std::size_t i = 0; i < n; ++i) {
        const std::uint32_t u = einheit(i);
        if (u >= 0xD800 && u <= 0xDBFF && i + 1 < n) {
            const std::uint32_t v = einheit(i + 1);
            if (v >= 0xDC00 && v <= 0xDFFF) {
                Utf8Anhaengen(text, 0x10000 + ((u - 0xD800) << 10) + (v - 0xDC00));
                ++i;
                continue;
            }
        }
        Utf8Anhaengen(text, u);
    }
    return text;
}

std::string IniKodieren(std::string_view text, const TIniKodierung& kodierung) {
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
            einheit(0xD800 + ((cp - 0x10000) >> 10));
            einheit(0xDC00 + ((cp - 0x10000) & 0x3FF));
        } else {
            einheit(cp);
        }
    }
    bytes += kodierung.Rest;
    return bytes;
}

std::string IniZuGrossMeldung(const std::string& pfad) {
    struct stat st {};
    if (::stat(pfad.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_size <= IniGroesseMax)
        return {};
    if (SchonGemeldet(pfad, true)) return {};
    return "Die Einstellungsdatei " + pfad + " ist größer als " + GroesseText() +
           " und wurde nicht gelesen. Es gelten die Standardeinstellungen. Die Datei bleibt, wie "
           "sie ist; Fensterlage und Farben werden nicht darin gespeichert.";
}

bool IniZahlLesen(std::string_view text, std::int32_t& zahl) {
    std::string_view s = Trimmen(text);
    bool negativ = false;
    if (!s.empty() && (s.front() == '+' || s.front() == '-')) {
        negativ = s.front() == '-';
        s.remove_prefix(1);
    }
    if (s.empty()) return false;
    if (s.size() > 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X')) {
        s.remove_prefix(2);
        std::uint64_t wert = 0;
        for (char c : s) {
            int ziffer = HexZiffer(c);
            if (ziffer < 0) return false;
            wert = wert * 16 + static_cast<unsigned>(ziffer);
            if (wert > 0xFFFFFFFFu) return false;
        }
        std::uint32_t bits = static_cast<std::uint32_t>(wert);
        if (negativ) bits = 0u - bits;
        zahl = static_cast<std::int32_t>(bits);
        return true;
    }
    std::int64_t wert = 0;
    for (char c : s) {
        if (c < '0' || c > '9') return false;
        wert = wert * 10 + (c - '0');
        if (wert > std::int64_t{INT32_MAX} + 1) return false;
    }
    if (negativ) wert = -wert;
    if (wert > INT32_MAX || wert < INT32_MIN) return false;
    zahl = static_cast<std::int32_t>(wert);
    return true;
}

TIniText TIniText::Laden(const std::string& pfad) {
    const TFd fd(LesenOeffnen(pfad));
    struct stat st {};
    std::string bytes;
    if (!fd.Offen() || ::fstat(fd.Get(), &st) != 0 || !S_ISREG(st.st_mode) ||
        st.st_size > IniGroesseMax || AllesLesen(fd.Get(), st.st_size, bytes) != 0)
        return {};
    TIniKodierung kodierung;
    return TIniText(IniDekodieren(std::move(bytes), kodierung));
}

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

std::int32_t TIniText::ReadInteger(std::string_view section, std::string_view key,
                                   std::int32_t standard) const {
    std::string wert;
    std::int32_t zahl = 0;
    if (Lesen(section, key, wert) && IniZahlLesen(wert, zahl)) return zahl;
    return standard;
}

bool TIniText::SectionExists(std::string_view section) const {
    return Suchen(FText, section, {}).SectionGefunden;
}

bool TIniText::ValueExists(std::string_view section, std::string_view key) const {
    return Suchen(FText, section, key).KeyGefunden;
}

void TIniText::WriteString(std::string_view section, std::string_view key, std::string_view wert) {
    NamenPruefen(section, key, wert);
    TFundstelle f = Suchen(FText, section, key);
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

const TIniText& TIniFile::Aktuell() const {
    const TFd fd(LesenOeffnen(FFileName));
    struct stat st {};
    if (!fd.Offen() || ::fstat(fd.Get(), &st) != 0 || !S_ISREG(st.st_mode) ||
        st.st_size > IniGroesseMax) {
        FGueltig = false;
        FInhalt = TIniText();
        return FInhalt;
    }
    const TStand stand = StandVon(st);
    if (FGueltig && stand == FStand) return FInhalt;
    std::string bytes;
    FGueltig = AllesLesen(fd.Get(), st.st_size, bytes) == 0;
    if (!FGueltig) bytes.clear();
    FStand = stand;
    FInhalt = TIniText(IniDekodieren(std::move(bytes), FKodierung));
    return FInhalt;
}

std::string TIniFile::ReadString(std::string_view section, std::string_view key,
                                 std::string_view standard) const {
    return Aktuell().ReadString(section, key, standard);
}

std::int32_t TIniFile::ReadInteger(std::string_view section, std::string_view key,
                                   std::int32_t standard) const {
    return Aktuell().ReadInteger(section, key, standard);
}

bool TIniFile::SectionExists(std::string_view section) const {
    return Aktuell().SectionExists(section);
}

bool TIniFile::ValueExists(std::string_view section, std::string_view key) const {
    return Aktuell().ValueExists(section, key);
}

void TIniFile::Abweisen(const std::string& grund) {
    FGueltig = false;
    throw EIniFileException(FFileName, grund);
}

void TIniFile::Einlesen(int fd, const TStand& stand) {
    if (FGueltig && stand == FStand) return;
    std::string bytes;
    if (const int fehler = AllesLesen(fd, stand.Groesse, bytes))
        Abweisen(fehler == EFBIG ? ZuGrossGrund() : SystemGrund(fehler));
    FInhalt = TIniText(IniDekodieren(std::move(bytes), FKodierung));
    FStand = stand;
    FGueltig = true;
}

void TIniFile::WriteString(std::string_view section, std::string_view key, std::string_view wert) {
    NamenPruefen(section, key, wert);
    TOrt ort;
    if (const int fehler = OrtFinden(FFileName, ort))
        Abweisen(fehler == EINVAL ? KeineDatei : SystemGrund(fehler));
    // Everything below goes through the folder's descriptor and never follows a link, so that
    // the place checked is the place written, even when someone swaps names meanwhile.
    const TFd ordner(OrdnerOeffnen(ort.Ordner));
    if (!ordner.Offen()) Abweisen(SystemGrund(errno));
    const char* name = ort.Name.c_str();

    struct stat st {};
    TFd lesen(::openat(ordner.Get(), name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    const bool vorhanden = lesen.Offen();
    // A file that exists but cannot be read is not replaced: its content would be lost.
    if (!vorhanden && errno != ENOENT) Abweisen(SystemGrund(errno));
    if (vorhanden) {
        if (::fstat(lesen.Get(), &st) != 0) Abweisen(SystemGrund(errno));
        if (S_ISDIR(st.st_mode)) Abweisen(SystemGrund(EISDIR));
        if (!S_ISREG(st.st_mode)) Abweisen(KeineDatei);
        if (st.st_size > IniGroesseMax) {
            // Left as it is; the user hears of it once.
            if (SchonGemeldet(FFileName, true)) return;
            Abweisen(ZuGrossGrund());
        }
        Einlesen(lesen.Get(), StandVon(st));
    } else {
        FInhalt = TIniText();
        FKodierung = TIniKodierung{};
        FGueltig = false;
    }

    TIniText neu = FInhalt;
    neu.WriteString(section, key, wert);
    if (vorhanden && neu.Text() == FInhalt.Text()) return;
    std::string kodiert;
    if (FKodierung.Art != TIniKodierung::TArt::Bytes) kodiert = IniKodieren(neu.Text(), FKodierung);
    const std::string_view bytes =
        FKodierung.Art == TIniKodierung::TArt::Bytes ? std::string_view(neu.Text()) : kodiert;

    // Only a file the permissions let us write is written (the rename below would not ask).
    TFd schreiben;
    if (vorhanden) {
        schreiben =
            TFd(::openat(ordner.Get(), name, O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
        struct stat st2 {};
        if (!schreiben.Offen() || ::fstat(schreiben.Get(), &st2) != 0) Abweisen(SystemGrund(errno));
        if (st2.st_dev != st.st_dev || st2.st_ino != st.st_ino)
            Abweisen("die Datei wurde gleichzeitig ersetzt");
    }
    Aufraeumen(ordner.Get(), ort.Name);

    // Someone else's file, or one with further names, is rewritten where it stands: a new file
    // would take its owner or its links away.
    struct stat danach {};
    bool bekannt = false;
    const int fehler = vorhanden && (st.st_uid != ::geteuid() || st.st_nlink > 1)
                           ? AnOrtSchreiben(schreiben.Get(), st.st_size, bytes, danach, bekannt)
                           : UeberTempErsetzen(ordner.Get(), ort.Name, vorhanden ? &st : nullptr,
                                               bytes, danach, bekannt);
    if (fehler) Abweisen(SystemGrund(fehler));
    FGueltig = bekannt;
    FInhalt = std::move(neu);
    FStand = StandVon(danach);
}

void TIniFile::WriteInteger(std::string_view section, std::string_view key, std::int32_t wert) {
    WriteString(section, key, std::to_string(wert));
}

} // namespace velorin
