// The settings file at close and at start on a file of 1 MB: the close writes eleven values back
// to back (six appearance values, then the five of the window placement), the start reads the
// placement and the appearance values.
#include "storage/Darstellung.h"
#include "storage/IniDatei.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

using namespace velorin;

// A settings file of about 1 MB in a fresh folder on disk; removed with the object.
class TGrosseDatei {
public:
    TGrosseDatei() {
        // On disk unless TMPDIR says otherwise (a tmpfs leaves out the cost of reaching the disk).
        const char* tmp = std::getenv("TMPDIR");
        std::string muster =
            std::string(tmp != nullptr ? tmp : "/var/tmp") + "/velorin-bench-XXXXXX";
        if (::mkdtemp(muster.data()) != nullptr) FOrdner = muster;
        FPfad = FOrdner + "/Navolet.ini";
        std::string text = "[frmNavolet]\nWindowState=0\nLeft=10\nTop=10\nWidth=800\nHeight=600\n"
                           "\n[StatusColors]\nCI_undef=16711680\n";
        for (int i = 0; text.size() < 1024 * 1024; ++i)
            text += "[Abschnitt" + std::to_string(i) + "]\nSchluessel=Ein etwas laengerer Wert\n";
        std::ofstream(FPfad, std::ios::binary) << text;
    }
    ~TGrosseDatei() {
        ::unlink(FPfad.c_str());
        ::rmdir(FOrdner.c_str());
    }
    const std::string& Pfad() const { return FPfad; }

private:
    std::string FOrdner;
    std::string FPfad;
};

void BM_ElfSchreibvorgaengeBeimSchliessen(benchmark::State& state) {
    TGrosseDatei datei;
    TDarstellung d;
    std::int32_t n = 0;
    for (auto _ : state) {
        // Values that change each round, so that every write reaches the disk.
        ++n;
        d.LinienBreiteNord = n;
        d.StatusColors[0] = static_cast<TColor>(n);
        StatusSpeichern(datei.Pfad(), d);
        TIniFile ini(datei.Pfad());
        for (const char* key : {"WindowState", "Left", "Top", "Width", "Height"})
            ini.WriteInteger("frmNavolet", key, n);
    }
}
BENCHMARK(BM_ElfSchreibvorgaengeBeimSchliessen)->Unit(benchmark::kMillisecond);

void BM_LesenBeimStart(benchmark::State& state) {
    TGrosseDatei datei;
    for (auto _ : state) {
        const TIniFile ini(datei.Pfad());
        std::int32_t summe = 0;
        for (const char* key : {"WindowState", "Width", "Height", "Top", "Left"})
            summe += ini.ReadInteger("frmNavolet", key, 0);
        benchmark::DoNotOptimize(summe);
        benchmark::DoNotOptimize(StatusLesen(datei.Pfad()));
    }
}
BENCHMARK(BM_LesenBeimStart)->Unit(benchmark::kMillisecond);

} // namespace
