// The quit sequence: store what the run has to store, then close the window;
// and the game's answer to an ending from outside its flow.
#include <cstdio>

#include "console/console_message.h"
#include "graphics/graphics.h"
#include "puzzles/save_file.h"
#include "shell/game.h"
#include "state/state.h"

bool store_on_quit() {
    // A run that has neither dealt a board nor read the save file has nothing
    // of its own to store, and must not wipe a game stored by an earlier run.
    if (!board.dealt_or_read) return true;
    return scriere_salvare(board.nr >= 1);
}

namespace {

int quit_code = -1;  // the quit sequence's code once it has saved

// The line that says why no window can be had, or null.
const char* window_failure_text(gfx::Failure failure) {
    using gfx::Failure;
    switch (failure) {
    case Failure::no_display_server:
        return "jocul are nevoie de un compozitor Wayland sau de un server X, dar niciun compozitor Wayland nu "
               "raspunde si DISPLAY nu este setat";
    case Failure::x_display_unset:
        return "jocul are nevoie de un server X (Xwayland pe un desktop Wayland), dar DISPLAY nu este setat";
    case Failure::x_server_silent:
        return "jocul are nevoie de un server X (Xwayland pe un desktop Wayland), dar cel din DISPLAY nu raspunde";
    case Failure::x_no_visual:
        return "nu se poate deschide ecranul grafic (niciun vizual potrivit)";
    case Failure::no_memory:
        return "nu se poate deschide ecranul grafic (lipseste memoria)";
    case Failure::compositor_silent:
        return "nu se poate deschide ecranul grafic (compozitorul Wayland nu raspunde)";
    default:
        return nullptr;
    }
}

// What the built-in font's failure was, or null.
const char* font_failure_text(gfx::Failure failure) {
    using gfx::Failure;
    switch (failure) {
    case Failure::font_renderer:
        return "cannot start the font renderer";
    case Failure::font_read:
        return "cannot read the built-in font";
    case Failure::font_size:
        return "cannot size the built-in font";
    default:
        return nullptr;
    }
}

// Why the window, or its text, cannot be had.
void say_cannot_open(gfx::Failure failure, int error) {
    if (const char* text = window_failure_text(failure)) console::message(text);
    if (const char* what = font_failure_text(failure)) {
        std::fprintf(stderr, "Talvenorix: %s (FreeType error %d)\n", what, error);
    }
}

}  // namespace

void begin_run() { quit_code = -1; }

int quit_sequence() {
    quit_code = store_on_quit() ? 0 : 1;
    // The display may be lost in these two: the save is done, and the code stays.
    cleardevice();
    closegraph(-2);
    return quit_code;
}

int game_ended(const gfx::GameEnded& ended) {
    switch (ended.how) {
    case gfx::Ending::closed:
        return 0;
    case gfx::Ending::cannot_open:
        say_cannot_open(ended.failure, ended.error);
        return 1;
    case gfx::Ending::display_lost:
        console::message("legatura cu ecranul grafic s-a pierdut");
        if (quit_code >= 0) return quit_code;
        store_on_quit();
        return 1;
    case gfx::Ending::signal:
        // What ESC would do, then the end the signal asks for. The display
        // may be lost meanwhile, or its window closed: that ending wins.
        try {
            quit_sequence();
        } catch (const gfx::GameEnded& meanwhile) {
            return game_ended(meanwhile);
        }
        return gfx::end_as_signal(ended.signal);
    }
    return 1;
}
