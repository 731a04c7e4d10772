// Copies of the drawing, already at the screen's resolution: changed parts
// into an SDL window surface of another pixel format, and the whole kept
// aside while the window's framebuffer is replaced.
#pragma once

#include <SDL.h>

#include <vector>

#include "graphics/display.h"

namespace gfx::sdl {

// The part of `rect` that lies on `surface` (empty when none does).
SDL_Rect on_surface(const Rect& rect, const SDL_Surface& surface);

// A copy of `pixels` kept in `store`, one row after another; the copy's
// pixels are valid as long as `store` is.
PixelBuffer copy_pixels(const PixelBuffer& pixels, std::vector<std::uint32_t>& store);

// Copies `rect` of `pixels` into `surface` at that place moved by (dx, dy),
// converted to its format.
void copy_converted(const PixelBuffer& pixels, const Rect& rect, SDL_Surface& surface, int dx, int dy);

}  // namespace gfx::sdl
