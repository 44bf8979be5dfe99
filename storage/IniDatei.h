// Settings files in the ini format: "[Section]" lines and "key=value" lines below them.
// Section and key names compare without regard to (ASCII) case. A write replaces the value in
// place and keeps every other byte of the file, in the file's own encoding (UTF-8 with or
// without byte order mark, UTF-16 with one) and line breaks (LF, CRLF or CR). Each write
// reaches the disk at once. Reading never fails: any missing or unreadable value yields the
// caller's default.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

namespace velorin {

// No settings file of ours comes near this size. A bigger file is neither read (its values are
// the defaults) nor written, so that a damaged or foreign file cannot stall the program.
constexpr std::int64_t IniGroesseMax = 4 * 1024 * 1024;

// Raised when a write is refused; what() is "In <path> kann nicht geschrieben werden".
class EIniFileException : public std::runtime_error {
public:
    explicit EIniFileException(const std::string& pfad, std::string grund = {});

    // Why, in German ("keine Berechtigung"); empty when unknown.
    const std::string& Grund() const { return FGrund; }

private:
    std::string FGrund;
};

// Reads a decimal integer or "0x" followed by hexadecimal digits (either with an optional sign),
// surrounding blanks allowed. Decimal values must fit into 32 bits signed; hexadecimal ones into
// 32 bits and are taken as their two's-complement bit pattern (0xFFFFFFFF is -1).
bool IniZahlLesen(std::string_view text, std::int32_t& zahl);

// How the bytes of a settings file stand for its text. In memory the text is UTF-8, or the
// file's own bytes when it has no UTF-16 byte order mark.
struct TIniKodierung {
    enum class TArt { Bytes, Utf16LE, Utf16BE };
    TArt Art = TArt::Bytes;
    std::string Rest; // an odd last byte of a UTF-16 file, kept at the end
};

// The text of a file's bytes. UTF-16 turns into UTF-8 (its byte order mark into the UTF-8 one,
// unpaired surrogates into their three-byte form), so that IniKodieren gives back the same
// bytes. Text that IniKodieren cannot hold in UTF-16 (bytes that are no UTF-8) becomes U+FFFD.
std::string IniDekodieren(std::string bytes, TIniKodierung& kodierung);
std::string IniKodieren(std::string_view text, const TIniKodierung& kodierung);

// The message for the user when the settings file at pfad is bigger than IniGroesseMax: the
// first time it is asked for that path in this run; empty otherwise. Writes to such a file leave
// it alone, silently once the user has been told.
std::string IniZuGrossMeldung(const std::string& pfad);

// The text of a settings file held in memory. Used for reading a whole file at once and for
// the in-place edit that a write performs.
class TIniText {
public:
    TIniText() = default;
    explicit TIniText(std::string text) : FText(std::move(text)) {}

    // The whole file as text; a missing, unreadable or too big file (or anything but a regular
    // file) is empty.
    static TIniText Laden(const std::string& pfad);

    const std::string& Text() const { return FText; }

    // The first value of the key in the first section of that name holding it.
    bool Lesen(std::string_view section, std::string_view key, std::string& wert) const;
    std::string ReadString(std::string_view section, std::string_view key,
                           std::string_view standard) const;
    std::int32_t ReadInteger(std::string_view section, std::string_view key,
                             std::int32_t standard) const;
    bool SectionExists(std::string_view section) const;
    bool ValueExists(std::string_view section, std::string_view key) const;

    // Replaces the value found by Lesen in place; otherwise adds the key at the end of the first
    // section of that name, or the section at the end of the text, with the text's first kind of
    // line break. Throws std::invalid_argument for names or values the format cannot hold (line
    // breaks, "]" in a section name, "=" in a key, a key starting with "[" or ";").
    void WriteString(std::string_view section, std::string_view key, std::string_view wert);
    void WriteInteger(std::string_view section, std::string_view key, std::int32_t wert);

private:
    std::string FText;
};

// A settings file on disk. Every read and write looks at the file as it is now; the text last
// read or written is kept and used again while the file's identity (device, inode, size,
// modification and change times) stays the same, so that writes back to back do not read the
// file each time.
//
// A write replaces the file through a temporary file beside it (a symbolic link is followed to
// its target and stays a link), keeping its mode. A file of another user, or one with further
// hard links, is rewritten in place instead, so that its owner and links stay. A write the
// file's permissions refuse is refused. Temporary files that a killed writer left are removed.
class TIniFile {
public:
    explicit TIniFile(std::string dateiName) : FFileName(std::move(dateiName)) {}

    const std::string& FileName() const { return FFileName; }

    std::string ReadString(std::string_view section, std::string_view key,
                           std::string_view standard) const;
    std::int32_t ReadInteger(std::string_view section, std::string_view key,
                             std::int32_t standard) const;
    bool SectionExists(std::string_view section) const;
    bool ValueExists(std::string_view section, std::string_view key) const;

    // Throw EIniFileException when the file cannot be written; the old file then stays as it was.
    void WriteString(std::string_view section, std::string_view key, std::string_view wert);
    void WriteInteger(std::string_view section, std::string_view key, std::int32_t wert);

    // The identity of a file's content as the system reports it.
    struct TStand {
        std::uint64_t Dev = 0;
        std::uint64_t Ino = 0;
        std::int64_t Groesse = 0;
        std::int64_t MSek = 0;
        std::int64_t MNsek = 0;
        std::int64_t CSek = 0;
        std::int64_t CNsek = 0;
        bool operator==(const TStand& o) const;
    };

private:
    const TIniText& Aktuell() const;
    // Marks the kept text as unknown and throws EIniFileException with grund.
    [[noreturn]] void Abweisen(const std::string& grund);
    // Takes the text of the open file unless it is the one kept for stand.
    void Einlesen(int fd, const TStand& stand);

    std::string FFileName;
    // The text last read or written and the identity of the file it came from or went to.
    mutable bool FGueltig = false;
    mutable TStand FStand;
    mutable TIniText FInhalt;
    mutable TIniKodierung FKodierung;
};

} // namespace velorin
