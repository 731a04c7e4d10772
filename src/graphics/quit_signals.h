// Ending the game from outside its flow: SIGTERM, SIGHUP and SIGINT (logout,
// shutdown, Ctrl+C), and what a window back end meets: its close request,
// the loss of the display connection, no display to open. Each is recorded
// where it is seen, and the layer hands it to the game as a GameEnded
// exception at its next input query, delay or window call: on the main
// thread, never from inside a C library's callback. The game's main decides
// what is saved and with which code the process ends.
#pragma once

#include <functional>

namespace gfx {

// The ways the game is ended from outside its flow: the window's close
// request (close box, Alt+F4), the display server gone, no display to open
// (or no text to draw with), a quit signal.
enum class Ending { closed, display_lost, cannot_open, signal };

// What could not be had, for Ending::cannot_open.
enum class Failure {
    none,
    no_display_server,  // no Wayland compositor answers and DISPLAY is not set
    x_display_unset,    // the X window: DISPLAY is not set
    x_server_silent,    // ... the server DISPLAY names does not answer
    x_no_visual,        // ... its screen has no visual the canvas draws in
    no_memory,          // no memory for the window's pixels
    compositor_silent,  // the Wayland compositor does not answer
    font_renderer,      // the built-in font: FreeType does not start
    font_read,          // ... cannot read it
    font_size,          // ... cannot size it
};

// What the layer throws.
struct GameEnded {
    Ending how = Ending::closed;
    int signal = 0;                   // Ending::signal: which
    Failure failure = Failure::none;  // Ending::cannot_open: what
    int error = 0;                    // ... the library's error code, where it has one
};

// A back end records what it met, then returns as best it can without it.
// The first ending recorded is kept until it is handed over.
void record_ending(Ending how, Failure failure = Failure::none, int error = 0);
bool ending_recorded();
// Called by the layer after its calls into the back end: throws the ending
// recorded, if any, forgetting it.
void hand_over_ending();

// From now on SIGTERM, SIGHUP and SIGINT only note the signal and wake the
// display's wait; the next input query of the game (or delay) then hands it
// over as Ending::signal, once.
void catch_quit_signals();
// The default actions again; returns a signal that came and was not
// handed over yet, or 0.
int release_quit_signals();

// The descriptor that becomes readable when a signal has come (-1 while the
// signals are not caught): a display polls it beside its own connection.
int quit_signal_fd();
// Records the signal that has come as the ending (see quit_signal_waiting).
void answer_quit_signal();
// Whether answer_quit_signal() would act now: a signal came, is caught and
// has not been handed over.
bool quit_signal_waiting();
// What the handler does: notes `signal` and wakes the wait. The headless
// display calls it to play a signal in tests.
void notify_quit_signal(int signal);

// Ends the process as `signal` asks (its default action), once the quit
// sequence has run; returns the exit code 128 + signal for main where that
// action does not end it. A test may end differently (set_signal_ending,
// e.g. by throwing).
int end_as_signal(int signal);
void set_signal_ending(std::function<void(int signal)> ending);

}  // namespace gfx
