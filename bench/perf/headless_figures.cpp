// Reads the board benchmarks' JSON report: each entry's name, real time and unit.
#include "headless_figures.h"

#include <cstdio>
#include <cstdlib>

namespace perf {
namespace {

// The text of the string value after `"key": ` from `from` on.
std::string string_after(const std::string& json, const std::string& key, std::size_t from) {
    const auto at = json.find("\"" + key + "\": \"", from);
    if (at == std::string::npos) return {};
    // The 5 counts the punctuation around the key: its two quotes, the colon, the space and the
    // value's opening quote. For "name" the value starts 9 characters after the match.
    const auto start = at + key.size() + 5;
    return json.substr(start, json.find('"', start) - start);
}

double number_after(const std::string& json, const std::string& key, std::size_t from) {
    const auto at = json.find("\"" + key + "\": ", from);
    if (at == std::string::npos) return 0;
    // One less than for a string, as a number has no opening quote; strtod stops at the comma or
    // line end after it.
    return std::strtod(json.c_str() + at + key.size() + 4, nullptr);
}

double to_ms(double value, const std::string& unit) {
    if (unit == "ns") return value / 1e6;
    if (unit == "us") return value / 1e3;
    if (unit == "s") return value * 1e3;
    // Only "ms" is expected here and needs no change; 250 "us" has already become 0.25.
    return value;
}

}  // namespace

std::map<std::string, double> board_bench_ms(const std::filesystem::path& board_bench) {
    const std::string command = "'" + board_bench.string() + "' --benchmark_format=json 2>/dev/null";
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return {};
    std::string json;
    char chunk[4096];
    // Reading to the end before pclose lets the benchmark finish writing, so its exit status tells
    // whether the report is whole.
    for (std::size_t n; (n = std::fread(chunk, 1, sizeof chunk, pipe)) > 0;) json.append(chunk, n);
    if (pclose(pipe) != 0) return {};

    std::map<std::string, double> figures;
    const auto list = json.find("\"benchmarks\"");
    if (list == std::string::npos) return {};
    // Starting at the list keeps the report's context block out of the search.
    for (auto at = json.find("\"name\": \"", list); at != std::string::npos;
         at = json.find("\"name\": \"", at + 1)) {
        const std::string name = string_after(json, "name", at);
        // Both keys follow the name within an entry, so the first match after `at` belongs to the
        // same benchmark. A repeated name keeps its last figure.
        figures[name] = to_ms(number_after(json, "real_time", at), string_after(json, "time_unit", at));
    }
    return figures;
}

}  // namespace perf
