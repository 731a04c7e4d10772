// Shared set-up of the menu screen tests: a headless screen of a given size
// with the game state reset, and a check of where a label was drawn.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string_view>

#include "graphics/graphics.h"
#include "graphics/headless/headless.h"
#include "state/state.h"

namespace screens_test {

// A fresh game on a headless screen of width x height, which is also the
// game's drawing area.
inline std::unique_ptr<headless::Session> open_screen(int width, int height) {
    reset_game_state();
    auto s = std::make_unique<headless::Session>(width, height);
    layout.maxx = width;
    layout.maxy = height;
    return s;
}

// True when `text` in SANS_SERIF_FONT or SIMPLEX_FONT `size` of the test font
// was drawn in `color` with its top-left corner exactly at (x, y): the first
// glyph's box starts there and the last glyph's box ends at the text's width.
inline testing::AssertionResult label_at(const headless::Session& s, int x, int y,
                                         std::string_view text, int size, int color) {
    const int w = static_cast<int>(text.size()) * headless::fixed_char_width(size);
    const int h = headless::fixed_text_height(size);
    const std::uint32_t ink = headless::rgb(color);
    const std::uint32_t black = headless::rgb(BLACK);
    const int right = x + w;
    const int bottom = y + h;
    struct Probe {
        int px, py;
        std::uint32_t want;
    };
    const Probe probes[] = {
        {x + 1, y + 1, ink},   {x, y + 1, black},          {x + 1, y, black},
        {right - 2, bottom - 2, ink}, {right - 1, bottom - 2, black}, {right - 2, bottom - 1, black},
    };
    for (const Probe& p : probes) {
        if (p.px < 0 || p.py < 0 || p.px >= s.width() || p.py >= s.height()) {
            continue;
        }
        if (s.pixel(p.px, p.py) != p.want) {
            return testing::AssertionFailure()
                   << '"' << text << "\" at (" << x << ", " << y << ") size " << size
                   << ": pixel (" << p.px << ", " << p.py << ") is " << std::hex
                   << s.pixel(p.px, p.py) << ", expected " << p.want;
        }
    }
    return testing::AssertionSuccess();
}

}  // namespace screens_test
