// A small game-like program for the window tests: opens the window the way
// the game does, draws a marker, and reports each key code and left press it
// receives on standard output. Each key also repaints the marker in the next
// colour, so a test can see the change reach the screen; a new window size
// has it drawn again, as the game draws its screen again. Built twice: on the
// X window, and (PROBE_CHOSEN_WINDOW) on the window the game chooses, native
// under a Wayland compositor. Its endings (the close box, a lost display, no
// display to open) end it as they end the game.
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "graphics/display.h"
#include "graphics/graphics.h"
#include "graphics/quit_signals.h"
#include "shell/game.h"

namespace {

// Packed 0x00BBGGRR colours; the first shows as 0x996633 on the screen.
constexpr int marker_colors[] = {0x336699, 0x22CC44, 0xAA2288};
constexpr int marker_count = 3;

void draw_marker(int color) {
    setcolor(color);
    setfillstyle(SOLID_FILL, color);
    const int square[] = {10, 10, 109, 10, 109, 109, 10, 109};
    fillpoly(4, square);
}

[[noreturn]] void probe(int argc, char** argv) {
    gfx::connect_display();

    // Without arguments the drawing area covers the screen, as in the game.
    int width = getmaxwidth() + 2;
    int height = getmaxheight() + 25;
    if (argc == 3) {
        width = std::atoi(argv[1]);
        height = std::atoi(argv[2]);
    }
    setcurrentwindow(initwindow(width, height, "Talvenorix", -2, -25, false, true));

    int next = 0;
    draw_marker(marker_colors[next]);
    std::printf("ready %d %d\n", width, height);
    std::fflush(stdout);
    for (;;) {
        if (isresized()) {
            clearresized();
            draw_marker(marker_colors[next]);
        }
        if (kbhit() != 0) {
            std::printf("key %d\n", getch());
            std::fflush(stdout);
            next = (next + 1) % marker_count;
            draw_marker(marker_colors[next]);
        }
        if (ismouseclick(WM_LBUTTONDOWN)) {
            std::printf("click %d %d\n", mousex(), mousey());
            std::fflush(stdout);
            clearmouseclick(WM_LBUTTONDOWN);
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
#ifdef PROBE_CHOSEN_WINDOW
    auto display = gfx::make_window_display();
#else
    auto display = gfx::make_x11_display();
#endif
    gfx::use_display(display.get());
    try {
        probe(argc, argv);
    } catch (const gfx::GameEnded& ended) {
        return game_ended(ended);
    }
}
