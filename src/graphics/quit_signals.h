// Ending the game from outside the window: SIGTERM, SIGHUP and SIGINT
// (logout, shutdown, Ctrl+C) and the loss of the display connection. The
// game saves what ESC would save before it ends, always on its main thread.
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

// What the game does when the display is lost: ESC's save, or nothing more
// once the quit sequence has saved; it returns the exit code. The display
// back end calls display_lost() from its I/O error handler: it says so,
// runs it once, and ends the process with that code (1 without one).
void on_display_lost(int (*save)());
[[noreturn]] void display_lost();

}  // namespace gfx
