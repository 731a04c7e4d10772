// Copies of the drawing, already at the screen's resolution: changed parts
// into an SDL window surface of another pixel format.
#pragma once

#include <SDL.h>

#include "graphics/display.h"

namespace gfx::sdl {

// The part of `rect` that lies on `surface` (empty when none does).
SDL_Rect on_surface(const Rect& rect, const SDL_Surface& surface);

// Copies `rect` of `pixels` into `surface` at that place moved by (dx, dy),
// converted to its format.
void copy_converted(const PixelBuffer& pixels, const Rect& rect, SDL_Surface& surface, int dx, int dy);

}  // namespace gfx::sdl
