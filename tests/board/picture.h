// A whole screen's pixels, taken while the game waits, for the board tests
// that compare one screen with another.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "graphics/headless/headless.h"

namespace fixture {

struct Picture {
    int width = 0, height = 0;
    std::vector<std::uint32_t> pixels;  // row by row, top first
    std::uint32_t at(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
};

// Every pixel of the session's screen as it is now (call it inside a check).
inline Picture grab(const headless::Session& s) {
    Picture p{s.width(), s.height(), {}};
    for (int y = 0; y < s.height(); ++y)
        for (int x = 0; x < s.width(); ++x) p.pixels.push_back(s.pixel(x, y));
    return p;
}

}  // namespace fixture
