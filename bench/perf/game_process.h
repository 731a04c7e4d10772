// One run of a game executable for the measurements: started in a play
// folder with its name on standard input, watched through /proc, stopped.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <string>
#include <vector>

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

struct Memory {
    double rss_mb = 0;  // VmRSS
    double hwm_mb = 0;  // VmHWM, the peak
};

class GameProcess {
public:
    // Starts `executable` in `folder`. Standard input is a pipe that holds
    // `input` and is then at its end; standard output is discarded and
    // standard error kept in the folder for the report of a failure.
    GameProcess(const std::filesystem::path& executable, const std::filesystem::path& folder,
                const std::string& input, const std::vector<std::string>& arguments = {});
    ~GameProcess();  // kills the game if it still runs
    GameProcess(const GameProcess&) = delete;
    GameProcess& operator=(const GameProcess&) = delete;

    bool started() const { return pid_ > 0; }
    pid_t pid() const { return pid_; }
    // User and system CPU seconds of all its threads so far (/proc/<pid>/stat),
    // counted in clock ticks: a process that runs in short bursts between
    // ticks can be charged far less, or more, than it ran.
    double cpu_seconds() const;
    // The time its threads have actually run, to the nanosecond
    // (/proc/<pid>/task/*/schedstat).
    double run_seconds() const;
    Memory memory() const;
    // Waits up to `seconds` for the game to end by itself; true if it did.
    bool ended_within(double seconds);
    // Ends the game now (SIGKILL) and reaps it.
    void kill_now();
    std::string error_output() const;

private:
    pid_t pid_ = -1;
    bool reaped_ = false;
    std::filesystem::path errors_;
};

}  // namespace perf
