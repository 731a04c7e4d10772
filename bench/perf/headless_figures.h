// The board screen's drawing costs on the headless display, taken from a run
// of the board_bench benchmarks.
#pragma once

#include <filesystem>
#include <map>
#include <string>

namespace perf {

// Runs `board_bench` and returns the real time in milliseconds of each
// benchmark by name (e.g. "BM_CursorMove"); empty when it fails.
std::map<std::string, double> board_bench_ms(const std::filesystem::path& board_bench);

}  // namespace perf
