// Child processes of the tests (see process.h).
#include "process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <thread>

// Starts a child process with pipes on its standard streams and follows it until it ends. The
// constructor spawns it and keeps our pipe ends; from then on the waiting and reading methods all
// go through drain(), which moves what has arrived into two growing texts without blocking. The
// child is reaped once, in exit_code() or in the destructor, and ended_ records the first case so
// that its pid is not used again. The two free functions build the environment to pass in.
extern char** environ;

namespace xtest {

namespace {

// The result points into `strings`, which must outlive it and stay unchanged; the closing null is
// what exec expects at the end of argv and envp.
std::vector<char*> pointers(std::vector<std::string>& strings) {
    std::vector<char*> out;
    for (auto& s : strings) out.push_back(s.data());
    out.push_back(nullptr);
    return out;
}

// Reads what is there without waiting.
void take(int fd, std::string& text) {
    if (fd < 0) return;
    char chunk[4096];
    for (;;) {
        pollfd p{fd, POLLIN, 0};
        // A timeout of 0 only asks. At end of file poll still reports the descriptor, and the read
        // of 0 bytes then ends the loop.
        if (poll(&p, 1, 0) <= 0) return;
        const ssize_t n = read(fd, chunk, sizeof chunk);
        if (n <= 0) return;
        text.append(chunk, static_cast<std::size_t>(n));
    }
}

}  // namespace

Process::Process(const Spawn& spawn) {
    int in[2], out[2], err[2];
    // Close-on-exec keeps these descriptors out of the children; the dup2 copies at 0, 1 and 2 do
    // not inherit the flag and stay open.
    if (pipe2(in, O_CLOEXEC) != 0 || pipe2(out, O_CLOEXEC) != 0 || pipe2(err, O_CLOEXEC) != 0) return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in[0], 0);
    if (spawn.quiet) {
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    } else {
        posix_spawn_file_actions_adddup2(&actions, out[1], 1);
        posix_spawn_file_actions_adddup2(&actions, err[1], 2);
    }
    if (spawn.fd3 >= 0) posix_spawn_file_actions_adddup2(&actions, spawn.fd3, 3);
    if (!spawn.cwd.empty()) posix_spawn_file_actions_addchdir_np(&actions, spawn.cwd.c_str());
    // posix_spawnp wants pointers to writable strings, and `spawn` is const, so copies are made.
    auto args = spawn.args;
    auto env = spawn.env;
    auto argv = pointers(args);
    auto envp = pointers(env);
    if (posix_spawnp(&pid_, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
    ::close(in[0]);
    ::close(out[1]);
    ::close(err[1]);
    // With the child's ends closed here, our reads see end of file once no process holds the write
    // ends.
    in_ = in[1];
    out_ = out[0];
    err_ = err[0];
    // A game that has ended must not end us through a write to its input.
    signal(SIGPIPE, SIG_IGN);
}

Process::~Process() {
    // After ended_ the pid has been reaped and may belong to another process, so it must not be
    // signalled.
    if (pid_ > 0 && !ended_) {
        ::kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
    }
    for (int fd : {in_, out_, err_}) {
        if (fd >= 0) ::close(fd);
    }
}

bool Process::write_input(const std::string& bytes) {
    if (in_ < 0) return false;
    return ::write(in_, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
}

void Process::close_input() {
    if (in_ >= 0) ::close(in_);
    // The -1 makes write_input() refuse and keeps the destructor from closing the number a second
    // time.
    in_ = -1;
}

std::optional<int> Process::exit_code(std::chrono::milliseconds patience) {
    if (pid_ <= 0) return {};
    const auto until = std::chrono::steady_clock::now() + patience;
    for (;;) {
        // Draining on each turn keeps a talkative child from blocking on a full pipe, which would
        // stop it from ever ending.
        drain();
        if (ended_) return code_;
        int status = 0;
        if (waitpid(pid_, &status, WNOHANG) == pid_) {
            ended_ = true;
            // A child ended by SIGKILL (9) gives 137.
            code_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            // Picks up what was written between the last drain and the end.
            drain();
            return code_;
        }
        // Checked after waitpid, so a patience of 0 still gets one look; running() relies on that.
        if (std::chrono::steady_clock::now() >= until) return {};
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

bool Process::running() { return started() && !exit_code(std::chrono::milliseconds(0)); }

void Process::kill_now(int signal) {
    if (pid_ > 0 && !ended_) ::kill(pid_, signal);
}

const std::string& Process::out() {
    drain();
    return out_text_;
}

const std::string& Process::err() {
    drain();
    return err_text_;
}

std::optional<std::string> Process::line(std::chrono::milliseconds patience) {
    const auto until = std::chrono::steady_clock::now() + patience;
    for (;;) {
        drain();
        // With "ab\ncd" and lines_taken_ at 0, "ab" is returned and lines_taken_ becomes 3; "cd"
        // waits for its line feed. The text itself is kept, so out() still returns it whole.
        if (const auto end = out_text_.find('\n', lines_taken_); end != std::string::npos) {
            std::string text = out_text_.substr(lines_taken_, end - lines_taken_);
            lines_taken_ = end + 1;
            return text;
        }
        if (std::chrono::steady_clock::now() >= until) return {};
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

void Process::drain() {
    take(out_, out_text_);
    take(err_, err_text_);
}

std::vector<std::string> environment(const std::string& display) {
    std::vector<std::string> env;
    for (char** e = environ; *e != nullptr; ++e) {
        const std::string entry = *e;
        if (entry.rfind("DISPLAY=", 0) != 0 && entry.rfind("WAYLAND_DISPLAY=", 0) != 0 &&
            entry.rfind("SDL_VIDEODRIVER=", 0) != 0) {
            env.push_back(entry);
        }
    }
    if (!display.empty()) env.push_back("DISPLAY=" + display);
    // A socket no compositor listens on: the desktop's own Wayland socket,
    // found without WAYLAND_DISPLAY, must not take the game off X.
    env.push_back("WAYLAND_DISPLAY=talvenorix-tests-no-compositor");
    return env;
}

std::vector<std::string> changed(std::vector<std::string> env, const std::vector<std::string>& changes) {
    for (const std::string& change : changes) {
        // Without a '=', find gives npos and the name is the whole change; the size test below
        // then adds nothing. "A=" is longer than its name and sets A to an empty value.
        const std::string name = change.substr(0, change.find('='));
        // The '=' in the prefix keeps a longer name, such as PATHS beside PATH, from being
        // removed.
        std::erase_if(env, [&](const std::string& entry) { return entry.rfind(name + "=", 0) == 0; });
        if (change.size() > name.size()) env.push_back(change);
    }
    return env;
}

}  // namespace xtest
