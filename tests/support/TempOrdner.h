// A fresh folder for one test, removed again with everything in it.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <system_error>

namespace velorin::test {

class TTempOrdner {
public:
    // Below /tmp rather than $TMPDIR: tests that drop privileges to "nobody" must reach it.
    explicit TTempOrdner(const std::string& name) {
        std::string muster = "/tmp/" + name + "-XXXXXX";
        if (::mkdtemp(muster.data()) == nullptr)
            throw std::runtime_error("mkdtemp " + muster + " failed");
        FPfad = muster;
    }
    ~TTempOrdner() {
        std::error_code ec;
        std::filesystem::remove_all(FPfad, ec);
        if (ec) ADD_FAILURE() << "cannot remove " << FPfad << ": " << ec.message();
    }
    TTempOrdner(const TTempOrdner&) = delete;
    TTempOrdner& operator=(const TTempOrdner&) = delete;

    const std::string& Pfad() const { return FPfad; }

    // Writes inhalt into a file below the folder, making the folders on the way; returns its
    // path.
    std::string Datei(const std::string& relativ, const std::string& inhalt) const {
        const std::filesystem::path pfad = std::filesystem::path(FPfad) / relativ;
        std::filesystem::create_directories(pfad.parent_path());
        std::ofstream(pfad, std::ios::binary | std::ios::trunc) << inhalt;
        return pfad.string();
    }

private:
    std::string FPfad;
};

} // namespace velorin::test
