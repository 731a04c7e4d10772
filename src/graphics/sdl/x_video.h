// Starting SDL's video on X alone, with no D-Bus daemon of its own, and the
// game's one-line reason when the window cannot be had.
#pragma once

namespace gfx::sdl {

// Starts SDL's video subsystem on its X11 driver, whatever SDL_VIDEODRIVER
// says; without an X server it says so in Romanian and ends the game.
void start_x_video();

// Says that the window cannot be opened, with SDL's reason when it gave one,
// and ends the game (Ending::cannot_open).
[[noreturn]] void fail_to_open();

}  // namespace gfx::sdl
