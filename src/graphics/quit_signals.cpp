// The quit signals: a handler that only notes the signal and writes a byte
// to a pipe; the game answers it from its next input query.
#include "graphics/quit_signals.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <utility>

#include <fcntl.h>
#include <unistd.h>

#include "console/console_message.h"

namespace gfx {
namespace {

constexpr int caught[] = {SIGTERM, SIGHUP, SIGINT};

volatile std::sig_atomic_t pending = 0;
int wake[2] = {-1, -1};  // the self-pipe: read end, write end
void (*answer)(int) = nullptr;
bool answering = false;
int (*decide_ending)(Ending) = nullptr;

std::function<void(int)>& ending() {
    static std::function<void(int)> installed;
    return installed;
}

extern "C" void note_signal(int signal) {
    const int saved = errno;
    notify_quit_signal(signal);
    errno = saved;
}

}  // namespace

void notify_quit_signal(int signal) {
    pending = signal;
    if (wake[1] >= 0) {
        const char byte = 1;
        [[maybe_unused]] ssize_t ignored = ::write(wake[1], &byte, 1);  // a full pipe wakes already
    }
}

void catch_quit_signals(void (*on_signal)(int)) {
    answer = on_signal;
    pending = 0;
    if (wake[0] < 0 && ::pipe2(wake, O_NONBLOCK | O_CLOEXEC) != 0) wake[0] = wake[1] = -1;
    struct sigaction action {};
    action.sa_handler = note_signal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int signal : caught) sigaction(signal, &action, nullptr);
}

int release_quit_signals() {
    for (int signal : caught) std::signal(signal, SIG_DFL);
    answer = nullptr;
    for (int& fd : wake) {
        if (fd >= 0) ::close(fd);
        fd = -1;
    }
    const int signal = pending;
    pending = 0;
    return signal;
}

int quit_signal_fd() { return wake[0]; }

bool quit_signal_waiting() { return pending != 0 && answer != nullptr && !answering; }

void answer_quit_signal() {
    if (!quit_signal_waiting()) return;
    answering = true;
    answer(pending);
    answering = false;
}

void end_as_signal(int signal) {
    release_quit_signals();
    answering = false;
    if (ending()) ending()(signal);
    std::fflush(nullptr);
    // The default action, now that nothing catches it any more.
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, signal);
    sigprocmask(SIG_UNBLOCK, &set, nullptr);
    std::raise(signal);
    _exit(128 + signal);
}

void set_signal_ending(std::function<void(int)> replacement) { ending() = std::move(replacement); }

void on_ending(int (*decide)(Ending)) { decide_ending = decide; }

void end_game(Ending how) {
    if (how == Ending::display_lost) console::message("legatura cu ecranul grafic s-a pierdut");
    // Answered once: a loss met again while the answer saves ends at once.
    int (*decide)(Ending) = std::exchange(decide_ending, nullptr);
    const int code = decide != nullptr ? decide(how) : how == Ending::closed ? 0 : 1;
    std::fflush(nullptr);
    if (how == Ending::display_lost) _exit(code);
    std::exit(code);
}

}  // namespace gfx
