// Cost of the start-up's library check on the shipped puzzles: the whole
// check of the 30 puzzles, and the uniqueness search it now includes.
#include <benchmark/benchmark.h>

#include "puzzles/library.h"
#include "puzzles/solver.h"
#include "state/state.h"

namespace {

void load() {
    reset_game_state();
    citire_fisiere(TALVENORIX_SOURCE_DIR "/data");
}

// What start-up runs once the six files are loaded.
void BM_CheckLoadedLibrary(benchmark::State& state) {
    load();
    for (auto _ : state) benchmark::DoNotOptimize(check_loaded_library());
}
BENCHMARK(BM_CheckLoadedLibrary)->Unit(benchmark::kMicrosecond);

// The uniqueness search alone, for the 30 puzzles.
void BM_UniquenessOf30Puzzles(benchmark::State& state) {
    load();
    for (auto _ : state) {
        int total = 0;
        for (int p = 0; p < 10; ++p) {
            total += solver::count_solutions(library.usor[p]);
            total += solver::count_solutions(library.mediu[p]);
            total += solver::count_solutions(library.greu[p]);
        }
        benchmark::DoNotOptimize(total);
    }
}
BENCHMARK(BM_UniquenessOf30Puzzles)->Unit(benchmark::kMicrosecond);

}  // namespace
BENCHMARK_MAIN();
