// Scaled, converted copies from the drawing area to the window surface.
#include "graphics/sdl/sdl_blit.h"

#include <algorithm>
#include <cstring>

namespace gfx::sdl {

SDL_Rect scaled_rect(const Rect& rect, int factor, const SDL_Surface& surface) {
    const int x1 = std::max(rect.x * factor, 0);
    const int y1 = std::max(rect.y * factor, 0);
    const int x2 = std::min((rect.x + rect.w) * factor, surface.w);
    const int y2 = std::min((rect.y + rect.h) * factor, surface.h);
    if (x2 <= x1 || y2 <= y1) {
        return SDL_Rect{0, 0, 0, 0};
    }
    return SDL_Rect{x1, y1, x2 - x1, y2 - y1};
}

void copy_scaled(const PixelBuffer& area, const Rect& rect, int factor,
                 SDL_Surface& surface, std::vector<std::uint32_t>& row) {
    // Only what lies on both the drawing area and the surface.
    const int x1 = std::max(rect.x, 0);
    const int y1 = std::max(rect.y, 0);
    const int x2 = std::min(rect.x + rect.w, area.width);
    const int y2 = std::min(rect.y + rect.h, area.height);
    const SDL_Rect out = scaled_rect({x1, y1, x2 - x1, y2 - y1}, factor, surface);
    if (out.w <= 0 || out.h <= 0) {
        return;
    }
    const bool locked = SDL_MUSTLOCK(&surface) && SDL_LockSurface(&surface) == 0;
    const int bytes = surface.format->BytesPerPixel;
    row.resize(static_cast<std::size_t>(out.w));
    auto* base = static_cast<std::uint8_t*>(surface.pixels);
    for (int y = out.y; y < out.y + out.h; ++y) {
        const std::uint32_t* source = area.pixels + static_cast<std::ptrdiff_t>(y / factor) * area.pitch;
        std::uint8_t* target = base + static_cast<std::ptrdiff_t>(y) * surface.pitch + out.x * bytes;
        if (y > out.y && y % factor != 0) {
            // Same source row as the line above: repeat what was just written.
            std::memcpy(target, target - surface.pitch, static_cast<std::size_t>(out.w * bytes));
            continue;
        }
        for (int x = 0; x < out.w; ++x) {
            row[static_cast<std::size_t>(x)] = source[(out.x + x) / factor];
        }
        SDL_ConvertPixels(out.w, 1, SDL_PIXELFORMAT_XRGB8888, row.data(), out.w * 4,
                          surface.format->format, target, surface.pitch);
    }
    if (locked) {
        SDL_UnlockSurface(&surface);
    }
}

}  // namespace gfx::sdl
