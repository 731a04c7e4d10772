// Ending the game from outside the window: SIGTERM, SIGHUP and SIGINT
// (logout, shutdown, Ctrl+C), and what the window back end reports: its
// close request, the loss of the display connection, no display to open.
// The game saves what ESC would save before a signal's end, always on its
// main thread.
#pragma once

#include <functional>

namespace gfx {

// From now on SIGTERM, SIGHUP and SIGINT only note the signal and wake the
// display's wait; the next input query of the game (or delay) then calls
// `on_signal` with it on the main thread. `on_signal` runs the quit
// sequence and ends with end_as_signal().
void catch_quit_signals(void (*on_signal)(int signal));
// The default actions again; returns a signal that came and was not
// answered yet, or 0.
int release_quit_signals();

// The descriptor that becomes readable when a signal has come (-1 while the
// signals are not caught): a display polls it beside its own connection.
int quit_signal_fd();
// Called by the layer from its input queries: runs on_signal when a signal
// has come.
void answer_quit_signal();
// Whether answer_quit_signal() would act now: a signal came and is caught.
bool quit_signal_waiting();
// What the handler does: notes `signal` and wakes the wait. The headless
// display calls it to play a signal in tests.
void notify_quit_signal(int signal);

// Ends the process as `signal` asks (its default action), once the quit
// sequence has run. A test may end differently (set_signal_ending, e.g. by
// throwing).
[[noreturn]] void end_as_signal(int signal);
void set_signal_ending(std::function<void(int signal)> ending);

// The ways a window back end ends the game from outside its flow: the
// window's close request (close box, Alt+F4), the display server gone, or
// no display to open at all.
enum class Ending { closed, display_lost, cannot_open };
// The game's one answer to them: what it saves, and the exit code. Without
// one, 0 for a close request and 1 otherwise.
void on_ending(int (*decide)(Ending ending));
// Called by a back end once it has said what it has to say (why it cannot
// open): says that a lost display is lost, runs the answer once and ends
// the process with its code. After a lost display nothing more may touch
// the dead connection, not even at exit, so that ending skips exit's work.
[[noreturn]] void end_game(Ending ending);

}  // namespace gfx
