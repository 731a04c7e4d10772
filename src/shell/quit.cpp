// The quit sequence: store what the run has to store, then close the window.
#include "graphics/graphics.h"
#include "puzzles/save_file.h"
#include "shell/game.h"
#include "shell/state.h"

bool store_on_quit() {
    // A run that has neither dealt a board nor read the save file has nothing
    // of its own to store, and must not wipe a game stored by an earlier run.
    if (!board.dealt_or_read) return true;
    return scriere_salvare(board.nr >= 1);
}

int quit_sequence() {
    const bool stored = store_on_quit();
    cleardevice();
    closegraph(-2);
    return stored ? 0 : 1;
}
