// The game's icon on its window, for taskbars and window switchers.
#pragma once

struct SDL_Window;

namespace gfx::sdl {

// Gives `window` the game's icon (_NET_WM_ICON on X); a window left with
// the desktop's generic icon if the built-in picture cannot be read.
void set_window_icon(SDL_Window* window);

}  // namespace gfx::sdl
