// The rules on an 800 x 600 screen, drawn at 0.78 of a 1024 x 768 area.
#include <gtest/gtest.h>

#include <algorithm>

#include "graphics/display.h"
#include "graphics/headless/headless.h"
#include "screens/screens.h"
#include "state/state.h"
#include "support/screen_layout.h"

namespace {

TEST(ScaledRules, TheLongestLineEndsInsideAn800By600Screen) {
    const gfx::Scale scale = gfx::scale_for_screen(800, 600);
    const gfx::Size area = gfx::logical_size({800, 600}, scale);
    reset_game_state();
    headless::Session s(area.width, area.height, {.font = headless::Font::real, .scale = scale});
    ASSERT_EQ(s.width(), 800);
    ASSERT_EQ(s.height(), 600);
    layout.maxx = area.width;
    layout.maxy = area.height;
    instructiuni();
    // The two long lines, which start at the left margin: the longer one's
    // right end stands short of the screen's edge by half that margin.
    const screen_layout::Rules rules = screen_layout::rules(layout.maxx, layout.maxy);
    const int left = 40;  // the margin of a 1024-wide area
    ASSERT_EQ(rules.lines[0].x, left);
    const int longest = std::max(rules.lines[0].w, rules.lines[2].w);
    EXPECT_LE(left + longest, layout.maxx - left / 2);
    int rightmost = -1;
    for (int y = 0; y < s.height(); ++y)
        for (int x = 0; x < s.width(); ++x)
            if (s.pixel(x, y) != 0u && x > rightmost) rightmost = x;
    // The ink ends with that line's last letters, inside its box.
    const int end = scale.to_screen(left + longest);
    EXPECT_LT(rightmost, end);
    EXPECT_GT(rightmost, end - 20);
    EXPECT_LT(end, 800 - scale.to_screen(left / 2));
}

}  // namespace
