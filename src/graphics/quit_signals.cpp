// The quit signals: a handler that only notes the signal and writes a byte
// to a pipe; the game is handed it at its next input query. And the ending
// a back end records, until the layer hands it over.
#include "graphics/quit_signals.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <optional>
#include <utility>

#include <fcntl.h>
#include <unistd.h>

namespace gfx {
namespace {

constexpr int caught[] = {SIGTERM, SIGHUP, SIGINT};

volatile std::sig_atomic_t pending = 0;
int wake[2] = {-1, -1};  // the self-pipe: read end, write end
bool catching = false;
bool answered = false;  // the signal that came is handed over already
std::optional<GameEnded> recorded;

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

void record_ending(Ending how, Failure failure, int error) {
    if (!recorded) recorded = GameEnded{how, 0, failure, error};
}

bool ending_recorded() { return recorded.has_value(); }

void hand_over_ending() {
    if (!recorded) return;
    const GameEnded ended = *recorded;
    recorded.reset();
    throw ended;
}

void notify_quit_signal(int signal) {
    pending = signal;
    if (wake[1] >= 0) {
        const char byte = 1;
        [[maybe_unused]] ssize_t ignored = ::write(wake[1], &byte, 1);  // a full pipe wakes already
    }
}

void catch_quit_signals() {
    catching = true;
    answered = false;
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
    catching = false;
    for (int& fd : wake) {
        if (fd >= 0) ::close(fd);
        fd = -1;
    }
    const int signal = answered ? 0 : pending;
    pending = 0;
    answered = false;
    return signal;
}

int quit_signal_fd() { return wake[0]; }

bool quit_signal_waiting() { return pending != 0 && catching && !answered; }

void answer_quit_signal() {
    if (!quit_signal_waiting()) return;
    answered = true;
    if (!recorded) recorded = GameEnded{Ending::signal, pending};
}

int end_as_signal(int signal) {
    release_quit_signals();
    if (ending()) ending()(signal);
    std::fflush(nullptr);
    // The default action, now that nothing catches it any more.
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, signal);
    sigprocmask(SIG_UNBLOCK, &set, nullptr);
    std::raise(signal);
    return 128 + signal;
}

void set_signal_ending(std::function<void(int)> replacement) { ending() = std::move(replacement); }

}  // namespace gfx
