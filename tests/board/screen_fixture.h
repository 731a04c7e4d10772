// Pixel checks of the board screen at 1026 x 793 with the test font.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>

#include "board/quad.h"
#include "graphics/graphics.h"
#include "graphics/headless/headless.h"
#include "state/state.h"

namespace fixture {

// The reference screen: 1026 x 793 puts the board at (218, 102), side 589,
// cells of 66, and a "2" of the test font (24 x 47) at (239, 111) in cell (1, 1).
inline constexpr int32 screen_w = 1026, screen_h = 793;
inline constexpr int32 dsx = 218, dsy = 102, d = 589, l = 66;
inline constexpr int32 digit_x = 239, digit_y = 111, digit_w = 24, digit_h = 47;

inline const std::uint32_t black = headless::rgb(BLACK);
inline const std::uint32_t green = headless::rgb(GREEN);
inline const std::uint32_t yellow = headless::rgb(YELLOW);
inline const std::uint32_t white = headless::rgb(WHITE);
inline const std::uint32_t grid = headless::rgb(15041331);
inline const std::uint32_t block = headless::rgb(6669164);

struct Box {
    int32 left, top, right, bottom;
};

inline Box quad_box(int32 i, int32 j) {
    int32 p[8];
    cell_quad(dsx, dsy, l, d, i, j, p);
    return {p[0], p[1], p[4], p[3]};
}

// Every pixel of cell (i, j)'s quad is `bg`, except, when `digit` is set, the
// glyph of a digit drawn at the cell's own origin, which is `fg`: so a digit
// drawn elsewhere, in another size, or on a box of another colour fails.
inline testing::AssertionResult cell_shows(const headless::Session& s, int32 i, int32 j,
                                           std::uint32_t bg, bool digit = false,
                                           std::uint32_t fg = 0) {
    const Box q = quad_box(i, j);
    const int32 gx = digit_x + (i - 1) * l, gy = digit_y + (j - 1) * l;
    for (int32 y = q.top; y <= q.bottom; ++y) {
        for (int32 x = q.left; x <= q.right; ++x) {
            const bool glyph = digit && x > gx && x < gx + digit_w - 1 && y > gy &&
                               y < gy + digit_h - 1;
            const std::uint32_t want = glyph ? fg : bg;
            if (s.pixel(x, y) != want) {
                return testing::AssertionFailure()
                       << "cell (" << i << ", " << j << ") pixel (" << x << ", " << y << ") is "
                       << std::hex << s.pixel(x, y) << ", want " << want;
            }
        }
    }
    return testing::AssertionSuccess();
}

// The pixels just outside the quad keep the line or border colour around it.
inline testing::AssertionResult quad_spares_lines(const headless::Session& s, int32 i, int32 j) {
    const Box q = quad_box(i, j);
    const std::uint32_t left = i == 1 ? block : (i == 4 || i == 7 ? block : grid);
    const std::uint32_t right = i == 9 ? block : (i == 3 || i == 6 ? block : grid);
    const std::uint32_t top = j == 1 ? block : (j == 4 || j == 7 ? block : grid);
    const std::uint32_t bottom = j == 9 ? block : (j == 3 || j == 6 ? block : grid);
    const int32 mx = (q.left + q.right) / 2, my = (q.top + q.bottom) / 2;
    if (s.pixel(q.left - 1, my) != left || s.pixel(q.right + 1, my) != right ||
        s.pixel(mx, q.top - 1) != top || s.pixel(mx, q.bottom + 1) != bottom) {
        return testing::AssertionFailure() << "a line beside cell (" << i << ", " << j
                                           << ") lost its colour";
    }
    return testing::AssertionSuccess();
}

}  // namespace fixture
