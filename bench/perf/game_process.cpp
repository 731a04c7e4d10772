// Starting, watching and stopping a game process for the measurements.
#include "game_process.h"

#include <signal.h>
#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

namespace perf {

PlayFolder::PlayFolder(const std::filesystem::path& data) {
    std::string pattern = (std::filesystem::temp_directory_path() / "talvenorix-perf-XXXXXX").string();
    // mkdtemp replaces the X's inside the string itself, so the pattern must be a writable string.
    // On failure path_ stays empty, which the destructor takes as nothing to remove.
    if (mkdtemp(pattern.data()) == nullptr) return;
    path_ = pattern;
    for (const auto& entry : std::filesystem::directory_iterator(data)) {
        if (entry.path().extension() == ".in") {
            std::filesystem::copy_file(entry.path(), path_ / entry.path().filename());
        }
    }
}

PlayFolder::~PlayFolder() {
    // Removal reports through an error code instead of throwing, since an exception leaving a
    // destructor would end the program.
    std::error_code ignored;
    if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
}

std::unique_ptr<xtest::Process> start_game(const std::filesystem::path& executable,
                                           const std::filesystem::path& folder, const std::string& display,
                                           const std::string& input, const std::vector<std::string>& arguments) {
    xtest::Spawn spawn;
    // The executable's own path goes first, as the program's argv[0]; the caller's arguments
    // follow it.
    spawn.args = {executable.string()};
    spawn.args.insert(spawn.args.end(), arguments.begin(), arguments.end());
    spawn.env = xtest::environment(display);
    // The game reads and writes its files in its working folder.
    spawn.cwd = folder.string();
    auto game = std::make_unique<xtest::Process>(spawn);
    // The whole input fits the pipe; closing our end puts it at its end.
    game->write_input(input);
    game->close_input();
    return game;
}

void end_game(xtest::Process& game, double seconds) {
    const auto patience = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::duration<double>(seconds));
    if (!game.exit_code(patience)) game.kill_now(SIGKILL);  // ~Process reaps it
}

double cpu_seconds(pid_t pid) {
    std::ifstream file("/proc/" + std::to_string(pid) + "/stat");
    std::string stat((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    // The command name may hold spaces; the fields after it are plain.
    const auto close_paren = stat.rfind(')');
    // No parenthesis means the file could not be read, as when the process is gone, and counts as
    // 0 seconds.
    if (close_paren == std::string::npos) return 0;
    std::istringstream fields(stat.substr(close_paren + 2));
    std::string field;
    unsigned long long utime = 0, stime = 0;
    // Fields 3 to 13 come before utime (14) and stime (15).
    for (int n = 3; n <= 13; ++n) fields >> field;
    fields >> utime >> stime;
    // Ticks divided by ticks per second: with 100 a second, utime 180 and stime 70 give 2.5 s.
    return static_cast<double>(utime + stime) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

double run_seconds(pid_t pid) {
    double total = 0;
    std::error_code error;
    // With the error code, a process that is gone gives an empty loop and a total of 0. Only
    // threads that exist at the call are listed, so the time of one that has ended is not in the
    // sum.
    for (const auto& task : std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/task", error)) {
        std::ifstream stat(task.path() / "schedstat");
        unsigned long long ns = 0;
        // The first number of schedstat is the time spent running, in nanoseconds; a file that
        // cannot be read adds 0.
        stat >> ns;
        total += static_cast<double>(ns) / 1e9;
    }
    return total;
}

Memory memory(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    Memory m;
    std::string line;
    while (std::getline(status, line)) {
        // Valid only for a line that starts with `key`. atol skips the blanks after it and stops
        // at the unit, so "VmRSS:  20480 kB" gives 20 MB.
        const auto kb = [&](const char* key) {
            return static_cast<double>(std::atol(line.c_str() + std::strlen(key))) / 1024.0;
        };
        if (line.rfind("VmRSS:", 0) == 0) m.rss_mb = kb("VmRSS:");
        if (line.rfind("VmHWM:", 0) == 0) m.hwm_mb = kb("VmHWM:");
    }
    return m;
}

}  // namespace perf
