// Talvenorix: a full-screen Sudoku game, in the window its desktop gives.
#include "graphics/display.h"
#include "shell/game.h"

int main() {
    auto display = gfx::make_window_display();
    gfx::use_display(display.get());
    return run_game();
}
