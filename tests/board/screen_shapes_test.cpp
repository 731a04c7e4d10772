// The board on screens of odd shapes and on a usual one: through a tour of
// the whole board (every cell visited, digits typed and erased, the pointer
// on "Înapoi") the lines and the border stay as freshly drawn, and back on
// the starting cell the screen is the fresh drawing of the board as left.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "board/board.h"
#include "board/geometry.h"
#include "board_fixture.h"
#include "graphics/display.h"
#include "graphics/graphics.h"
#include "graphics/headless/headless.h"
#include "graphics/text.h"
#include "picture.h"
#include "screens/back_button.h"

namespace {

using fixture::Picture;
using headless::Session;

const std::string empty_board(81, '.');

// The board screen of `shown` (the puzzle when empty) on a screen of
// `screen` pixels, as it waits for input after the steps of `play`.
Picture board_screen(gfx::Size screen, std::string_view shown,
                     const std::function<void(Session&)>& play) {
    const gfx::Scale scale = gfx::scale_for_screen(screen.width, screen.height);
    const gfx::Size area = gfx::logical_size(screen, scale);
    reset_game_state();
    layout.maxx = area.width;
    layout.maxy = area.height;
    fixture::set_up(fixture::solution, fixture::puzzle, shown);
    Session s(area.width, area.height, {.font = headless::Font::real, .scale = scale});
    Picture picture;
    play(s);
    s.check([&] { picture = fixture::grab(s); });
    s.key(27);
    EXPECT_EQ(joc(), 0);
    EXPECT_TRUE(s.script_done());
    return picture;
}

// From (5, 5) up to (1, 1), then along each row, there and back, over every
// cell: a wrong digit and "0", and on every other cell the wrong digit again
// (a given cell ignores them all); the pointer on "Înapoi" and off it at
// row 5 and at the end; then back to (5, 5). `after(s)` follows every step.
void tour(Session& s, int back_x, int back_y, const std::function<void(Session&)>& after) {
    const auto step = [&](auto&& add) {
        add();
        after(s);
    };
    const auto back_button = [&] {
        step([&] { s.move(back_x, back_y); });
        step([&] { s.move(1, 1); });
    };
    for (int k = 0; k < 4; ++k) {
        step([&] { s.arrow(72); });
        step([&] { s.arrow(75); });
    }
    for (int j = 1; j <= 9; ++j) {
        for (int n = 0; n < 9; ++n) {
            const int i = j % 2 == 1 ? n + 1 : 9 - n;
            if (n > 0) step([&] { s.arrow(j % 2 == 1 ? 77 : 75); });
            const char wrong = static_cast<char>('1' + (fixture::solution[(j - 1) * 10 + i - 1] - '0') % 9);
            step([&] { s.key(wrong); });
            step([&] { s.key('0'); });
            if ((i + j) % 2 == 0) step([&] { s.key(wrong); });
        }
        if (j == 5) back_button();
        if (j < 9) step([&] { s.arrow(80); });
    }
    back_button();
    for (int k = 0; k < 4; ++k) {
        step([&] { s.arrow(72); });
        step([&] { s.arrow(75); });
    }
}

TEST(ScreenShapes, PlayKeepsTheLinesWholeAndLeavesNothingBehind) {
    const std::uint32_t grid = headless::rgb(15041331), block = headless::rgb(6669164);
    // A 54-pixel cell under a 47-pixel digit box; square, where "Înapoi"
    // stands on the border; two portraits; an ultra-wide; the smallest usual.
    for (const gfx::Size screen : {gfx::Size{2560, 800}, gfx::Size{1024, 1024}, gfx::Size{1080, 1920},
                                   gfx::Size{1200, 1920}, gfx::Size{3440, 1440}, gfx::Size{800, 600}}) {
        SCOPED_TRACE(testing::Message() << screen.width << "x" << screen.height);
        const Picture fresh_grid = board_screen(screen, empty_board, [](Session&) {});
        std::vector<std::size_t> lines;
        for (std::size_t k = 0; k < fresh_grid.pixels.size(); ++k)
            if (fresh_grid.pixels[k] == grid || fresh_grid.pixels[k] == block) lines.push_back(k);
        ASSERT_GT(lines.size(), 20000u);

        gfx::TextRenderer& text = gfx::embedded_text();
        const BoardGeometry g = board_geometry(layout.maxx, layout.maxy,
                                               text.width(SANS_SERIF_FONT, back_size, back_label),
                                               text.height(SANS_SERIF_FONT, back_size));
        int steps = 0, damaged = 0;
        std::string first;
        const Picture toured = board_screen(screen, {}, [&](Session& s) {
            tour(s, (g.dax + g.dix) / 2, (g.day + g.diy) / 2, [&](Session& at_step) {
                at_step.check([&, shown = &at_step, step = ++steps] {
                    for (const std::size_t k : lines) {
                        const int x = static_cast<int>(k) % shown->width();
                        const int y = static_cast<int>(k) / shown->width();
                        if (shown->pixel(x, y) == fresh_grid.pixels[k]) continue;
                        if (damaged++ == 0) {
                            char where[96];
                            std::snprintf(where, sizeof where, "step %d: (%d, %d) is %06X, want %06X", step,
                                          x, y, shown->pixel(x, y), fresh_grid.pixels[k]);
                            first = where;
                        }
                    }
                });
            });
        });
        EXPECT_GT(steps, 300);
        EXPECT_EQ(damaged, 0) << "line and border pixels changed by play; first at " << first;

        const std::string left = fixture::rows_of(board.M);
        const Picture fresh = board_screen(screen, left, [](Session&) {});
        std::size_t wrong = 0, first_wrong = 0;
        for (std::size_t k = 0; k < fresh.pixels.size(); ++k)
            if (toured.pixels[k] != fresh.pixels[k] && wrong++ == 0) first_wrong = k;
        EXPECT_EQ(wrong, 0u) << "the toured screen differs from the fresh one, first at ("
                             << first_wrong % fresh.width << ", " << first_wrong / fresh.width << ")";
    }
}

}  // namespace
