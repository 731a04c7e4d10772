// One run of a game executable for the measurements: started in a play
// folder with its name on standard input, watched through /proc, stopped.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "support/process.h"

namespace perf {

// A temporary folder holding the puzzle library (every *.in of `data`);
// removed with the object.
class PlayFolder {
public:
    explicit PlayFolder(const std::filesystem::path& data);
    ~PlayFolder();
    PlayFolder(const PlayFolder&) = delete;
    PlayFolder& operator=(const PlayFolder&) = delete;
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

// Starts `executable` in `folder` on X display `display`. Its standard input
// holds `input` and is then at its end; its errors are kept for the report of
// a failure. Killed if it still runs when the process object goes.
std::unique_ptr<xtest::Process> start_game(const std::filesystem::path& executable,
                                           const std::filesystem::path& folder, const std::string& display,
                                           const std::string& input,
                                           const std::vector<std::string>& arguments = {});

// Waits up to `seconds` for `game` to end by itself, else kills it.
void end_game(xtest::Process& game, double seconds);

struct Memory {
    double rss_mb = 0;  // VmRSS
    double hwm_mb = 0;  // VmHWM, the peak
};

// User and system CPU seconds of all threads of `pid` so far
// (/proc/<pid>/stat), counted in clock ticks: a process that runs in short
// bursts between ticks can be charged far less, or more, than it ran.
double cpu_seconds(pid_t pid);
// The time its threads have actually run, to the nanosecond
// (/proc/<pid>/task/*/schedstat).
double run_seconds(pid_t pid);
Memory memory(pid_t pid);

}  // namespace perf
