// The quit sequence: store what the run has to store, then close the window.
#include "graphics/graphics.h"
#include "puzzles/save_file.h"
#include "shell/game.h"
#include "shell/state.h"

void quit_sequence() {
    // A run that has neither dealt a board nor read the save file has nothing
    // of its own to store, and must not wipe a game stored by an earlier run.
    if (board.dealt_or_read) {
        scriere_salvare(board.nr >= 1);
    }
    cleardevice();
    closegraph(-2);
}
