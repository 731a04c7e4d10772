// The quit sequence: store what the run has to store, then close the window.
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
}  // namespace

void begin_run() { quit_code = -1; }

int quit_sequence() {
    quit_code = store_on_quit() ? 0 : 1;
    // The display may be lost in these two: the save is done, and the code stays.
    cleardevice();
    closegraph(-2);
    return quit_code;
}

int game_ending(gfx::Ending ending) {
    if (ending == gfx::Ending::closed) return 0;
    if (ending == gfx::Ending::cannot_open) return 1;
    if (quit_code >= 0) return quit_code;
    store_on_quit();
    return 1;
}
