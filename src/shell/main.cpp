// Talvenorix: a full-screen Sudoku game, in the window its desktop gives.
#include <span>

#include "graphics/display.h"
#include "shell/game.h"

// The PNG of icon.S: dist/talvenorix.svg rendered once at 128x128.
extern "C" {
extern const unsigned char talvenorix_icon_png[];
extern const unsigned char talvenorix_icon_png_end[];
}

int main() {
    auto display = gfx::make_window_display();
    gfx::use_display(display.get());
    // The desktop entry's name, whose icon docks show beside the window's own.
    gfx::set_window_identity({"talvenorix", std::span(talvenorix_icon_png, talvenorix_icon_png_end)});
    return run_game();
}
