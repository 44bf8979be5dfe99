// One drawing of the triangle beside a plain white fill of a bitmap of the same size. The third
// argument of a drawing is the screen's pixel ratio: 364 x 442 at ratio 2 fills a bitmap of
// 728 x 884 pixels, 1920 x 1080 at ratio 2 one of 3840 x 2160.
#include "graphics/DreieckZeichnen.h"

#include <benchmark/benchmark.h>

#include <QImage>

using namespace velorin;

namespace {

TWerte Beispiel() {
    TWerte w{};
    w[VeR] = 90;
    w[VeG] = 100;
    w[VwR] = 45;
    w[VwG] = 20;
    return w;
}

TEingabeStatus Zeichenbar() {
    TEingabeStatus s{};
    for (TFeldNamen f : {VeR, VeG, VwR, VwG})
        s[f] = CI_Eingegeben;
    s[VgR] = CI_Ergebnis;
    s[VgG] = CI_Ergebnis;
    return s;
}

void Dreieck(benchmark::State& state) {
    const int breite = static_cast<int>(state.range(0));
    const int hoehe = static_cast<int>(state.range(1));
    const auto verhaeltnis = static_cast<qreal>(state.range(2));
    const TWerte werte = Beispiel();
    const TEingabeStatus status = Zeichenbar();
    const TDarstellung darstellung;
    QImage bild;
    for (auto _ : state) {
        if (!ZeichneDreieck(bild, breite, hoehe, werte, status, darstellung, verhaeltnis))
            state.SkipWithError("not drawn");
        benchmark::DoNotOptimize(bild.constBits());
        benchmark::ClobberMemory();
    }
}

void WeissFuellen(benchmark::State& state) {
    QImage bild(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)),
                QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        bild.fill(Qt::white);
        benchmark::DoNotOptimize(bild.constBits());
        benchmark::ClobberMemory();
    }
}

} // namespace

BENCHMARK(Dreieck)
    ->Args({364, 442, 1})
    ->Args({3840, 2160, 1})
    ->Args({364, 442, 2})
    ->Args({1920, 1080, 2})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(WeissFuellen)
    ->Args({364, 442})
    ->Args({3840, 2160})
    ->Args({728, 884})
    ->Unit(benchmark::kMicrosecond);
