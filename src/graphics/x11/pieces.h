// A changed rectangle of the picture cut into what is cheapest to send to an
// X server that cannot share memory with the game (a remote display): areas
// of one colour, sent as fills of eight bytes, and boxes of the rest (text,
// the odd pixel), sent as images. Every piece holds the picture's own pixels,
// so the pieces may overlap and come in any order.
#pragma once

#include <cstdint>
#include <vector>

#include "graphics/display.h"

namespace gfx::x11 {

struct Fill {
    std::uint32_t color = 0;  // 0x00RRGGBB
    Rect box;
};

struct Pieces {
    std::vector<Fill> fills;   // sorted by colour
    std::vector<Rect> images;  // boxes sent as pixels
};

// Cuts `rect` (inside `pixels`) into pieces, adding them to `out`.
void cut_into_pieces(const PixelBuffer& pixels, const Rect& rect, Pieces& out);

}  // namespace gfx::x11
