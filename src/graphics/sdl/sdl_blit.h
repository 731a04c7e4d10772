// Copies changed parts of the drawing area into an SDL window surface,
// scaled up by an integer factor and converted to the surface's format.
#pragma once

#include <SDL.h>

#include <vector>

#include "graphics/display.h"

namespace gfx::sdl {

// The part of `surface` that `rect` of the drawing area covers at `factor`
// (empty when nothing of it lies on the surface).
SDL_Rect scaled_rect(const Rect& rect, int factor, const SDL_Surface& surface);

// Copies `rect` of `area` into `surface`, each pixel a factor x factor block.
// `row` is scratch space kept between calls.
void copy_scaled(const PixelBuffer& area, const Rect& rect, int factor,
                 SDL_Surface& surface, std::vector<std::uint32_t>& row);

}  // namespace gfx::sdl
