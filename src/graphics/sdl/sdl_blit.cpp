// Copies of the drawing, converted to a window surface of another format.
#include "graphics/sdl/sdl_blit.h"

namespace gfx::sdl {

// Converts a part of the drawing into the window surface's pixel format. copy_converted() clips
// first to the drawing, then, after moving by the offset, to the surface through on_surface(), so
// the copy stays within both.
SDL_Rect on_surface(const Rect& rect, const SDL_Surface& surface) {
    const Rect on = clipped(rect, {surface.w, surface.h});
    if (on.w <= 0 || on.h <= 0) {
        return SDL_Rect{0, 0, 0, 0};
    }
    return SDL_Rect{on.x, on.y, on.w, on.h};
}

void copy_converted(const PixelBuffer& pixels, const Rect& rect, SDL_Surface& surface, int dx, int dy) {
    // Only what lies on both the drawing and the surface.
    const Rect drawn = clipped(rect, {pixels.width, pixels.height});
    const SDL_Rect out = on_surface({drawn.x + dx, drawn.y + dy, drawn.w, drawn.h}, surface);
    if (out.w <= 0 || out.h <= 0) {
        return;
    }
    const bool locked = SDL_MUSTLOCK(&surface) && SDL_LockSurface(&surface) == 0;
    // The clipped target corner is moved back by the offset: with dx = 100, target column 100
    // reads source column 0. The drawing's pitch counts pixels, the surface's counts bytes, hence
    // the factor 4 below.
    const std::uint32_t* source =
        pixels.pixels + static_cast<std::ptrdiff_t>(out.y - dy) * pixels.pitch + (out.x - dx);
    auto* target = static_cast<std::uint8_t*>(surface.pixels) + static_cast<std::ptrdiff_t>(out.y) * surface.pitch +
                   out.x * surface.format->BytesPerPixel;
    SDL_ConvertPixels(out.w, out.h, SDL_PIXELFORMAT_XRGB8888, source, pixels.pitch * 4,
                      surface.format->format, target, surface.pitch);
    if (locked) {
        SDL_UnlockSurface(&surface);
    }
}

}  // namespace gfx::sdl
