// Generating and solving exercise problems, as a sheet of mixed kinds is made.
#include "core/Rechner.h"
#include "uebung/Aufgaben.h"

#include <benchmark/benchmark.h>

using namespace velorin;

namespace {

void HunderttausendAufgaben(benchmark::State& state) {
    TRechner rechner;
    for (auto _ : state) {
        for (std::uint64_t i = 0; i < 100000; ++i)
            benchmark::DoNotOptimize(Blattaufgabe(std::nullopt, 1, i, rechner));
    }
}
BENCHMARK(HunderttausendAufgaben)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
