// Talvenorix: a full-screen Sudoku game. The game runs in an SDL2 window.
#include "graphics/display.h"
#include "shell/game.h"

int main() {
    auto display = gfx::make_sdl_display();
    gfx::use_display(display.get());
    return run_game();
}
