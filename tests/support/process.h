// A child process of the tests, killed if it still runs when it goes.
// It has its own arguments, environment and working directory; its standard
// input is a pipe we write to; its output and errors are kept for reading.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace xtest {

struct Spawn {
    std::vector<std::string> args;    // args[0] is looked up in PATH
    std::vector<std::string> env;     // the whole environment
    std::string cwd;                  // empty: ours
    bool quiet = false;               // output and errors to /dev/null
    int fd3 = -1;                     // handed to the child as descriptor 3
};

class Process {
public:
    explicit Process(const Spawn& spawn);
    ~Process();
    Process(const Process&) = delete;
    Process& operator=(const Process&) = delete;

    bool started() const { return pid_ > 0; }
    pid_t pid() const { return pid_; }

    // Writes to its standard input; false if it cannot take it.
    bool write_input(const std::string& bytes);
    void close_input();

    // The exit code (128 + signal for a signal), or nothing while it still
    // runs after `patience`.
    std::optional<int> exit_code(std::chrono::milliseconds patience);
    bool running();
    void kill_now(int signal);

    // Everything it wrote so far (complete once it has ended).
    const std::string& out();
    const std::string& err();
    // The next line of its output not yet taken (without the line feed), or
    // nothing if none is complete within `patience`.
    std::optional<std::string> line(std::chrono::milliseconds patience);

private:
    void drain();

    pid_t pid_ = -1;
    int in_ = -1, out_ = -1, err_ = -1;
    bool ended_ = false;
    int code_ = 0;
    std::string out_text_, err_text_;
    std::size_t lines_taken_ = 0;  // where in out_text_ the next line begins
};

// Our environment with DISPLAY set to `display` (none when empty) and no
// other display or SDL_VIDEODRIVER for the game's window choice to read:
// WAYLAND_DISPLAY names a socket where no compositor answers.
std::vector<std::string> environment(const std::string& display);

// `env` with `changes` made: "NAME=value" sets NAME, a bare "NAME" removes it.
std::vector<std::string> changed(std::vector<std::string> env, const std::vector<std::string>& changes);

}  // namespace xtest
