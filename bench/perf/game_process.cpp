// Starting, watching and stopping a game process for the measurements.
#include "game_process.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <thread>
#include <vector>

extern char** environ;

namespace perf {

PlayFolder::PlayFolder(const std::filesystem::path& data) {
    std::string pattern = (std::filesystem::temp_directory_path() / "talvenorix-perf-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) return;
    path_ = pattern;
    for (const auto& entry : std::filesystem::directory_iterator(data)) {
        if (entry.path().extension() == ".in") {
            std::filesystem::copy_file(entry.path(), path_ / entry.path().filename());
        }
    }
}

PlayFolder::~PlayFolder() {
    std::error_code ignored;
    if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
}

GameProcess::GameProcess(const std::filesystem::path& executable, const std::filesystem::path& folder,
                         const std::string& input, const std::vector<std::string>& arguments)
    : errors_(folder / "stderr.txt") {
    int in[2];
    if (pipe2(in, O_CLOEXEC) != 0) return;
    // The whole input fits the pipe; closing our end puts it at its end.
    if (write(in[1], input.data(), input.size()) != static_cast<ssize_t>(input.size())) {
        close(in[0]);
        close(in[1]);
        return;
    }
    close(in[1]);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in[0], 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, errors_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // The game reads and writes its files in its working folder.
    posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
    std::vector<std::string> words{executable.string()};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (auto& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    if (posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
    close(in[0]);
}

GameProcess::~GameProcess() {
    if (started() && !reaped_) kill_now();
}

double GameProcess::cpu_seconds() const {
    std::ifstream file("/proc/" + std::to_string(pid_) + "/stat");
    std::string stat((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    // The command name may hold spaces; the fields after it are plain.
    const auto close_paren = stat.rfind(')');
    if (close_paren == std::string::npos) return 0;
    std::istringstream fields(stat.substr(close_paren + 2));
    std::string field;
    unsigned long long utime = 0, stime = 0;
    // Fields 3 to 13 come before utime (14) and stime (15).
    for (int n = 3; n <= 13; ++n) fields >> field;
    fields >> utime >> stime;
    return static_cast<double>(utime + stime) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

double GameProcess::run_seconds() const {
    double total = 0;
    std::error_code error;
    for (const auto& task : std::filesystem::directory_iterator("/proc/" + std::to_string(pid_) + "/task", error)) {
        std::ifstream stat(task.path() / "schedstat");
        unsigned long long ns = 0;
        stat >> ns;
        total += static_cast<double>(ns) / 1e9;
    }
    return total;
}

Memory GameProcess::memory() const {
    std::ifstream status("/proc/" + std::to_string(pid_) + "/status");
    Memory m;
    std::string line;
    while (std::getline(status, line)) {
        const auto kb = [&](const char* key) {
            return static_cast<double>(std::atol(line.c_str() + std::strlen(key))) / 1024.0;
        };
        if (line.rfind("VmRSS:", 0) == 0) m.rss_mb = kb("VmRSS:");
        if (line.rfind("VmHWM:", 0) == 0) m.hwm_mb = kb("VmHWM:");
    }
    return m;
}

bool GameProcess::ended_within(double seconds) {
    if (!started() || reaped_) return true;
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < until) {
        if (waitpid(pid_, nullptr, WNOHANG) == pid_) {
            reaped_ = true;
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
}

void GameProcess::kill_now() {
    if (!started() || reaped_) return;
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
    reaped_ = true;
}

std::string GameProcess::error_output() const {
    std::ifstream file(errors_);
    return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

}  // namespace perf
