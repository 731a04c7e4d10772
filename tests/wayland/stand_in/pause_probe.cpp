// A picture drawn just before a long pause, as the game draws before it
// waits: opens the window the game chooses, shows a square in one colour,
// draws it again in another, says "pausing" and pauses a minute. The second
// colour must reach the compositor during the pause, not after it.
#include <cstdio>
#include <memory>

#include "graphics/display.h"
#include "graphics/graphics.h"

namespace {

// Packed 0x00BBGGRR: shown as 0x996633, then 0x44CC22.
void draw_square(int color) {
    setcolor(color);
    setfillstyle(SOLID_FILL, color);
    const int square[] = {10, 10, 109, 10, 109, 109, 10, 109};
    fillpoly(4, square);
}

}  // namespace

int main() {
    auto display = gfx::make_window_display();
    gfx::use_display(display.get());
    gfx::connect_display();
    setcurrentwindow(initwindow(getmaxwidth() + 2, getmaxheight() + 25, "Talvenorix", -2, -25, false, true));
    draw_square(0x336699);
    delay(0);  // the first picture
    draw_square(0x22CC44);
    std::puts("pausing");
    std::fflush(stdout);
    delay(60000);
}
