// The board screen at one screen pixel per logical pixel, on a square and a
// very wide screen, pixel for pixel against a picture painted from the layout
// written down for each size: each quad its rectangle, each text its whole box
// (background first, then the glyphs), and the lines and border over all.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <initializer_list>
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

namespace {

using headless::rgb;
using headless::Session;

const std::uint32_t grid = rgb(15041331), block = rgb(6669164);
const char* const back = "\xCEnapoi";

// The expected screen, painted by the plain meaning of each call.
class Expected {
public:
    Expected(int width, int height)
        : width_(width), height_(height), pixels_(static_cast<std::size_t>(width) * height, rgb(BLACK)) {}

    // Horizontal or vertical, both end points included.
    void line(int x1, int y1, int x2, int y2, std::uint32_t colour) {
        ASSERT_TRUE(x1 == x2 || y1 == y2) << "the board has only straight lines";
        rectangle(std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2), colour);
    }
    void rectangle(int left, int top, int right, int bottom, std::uint32_t colour) {
        for (int y = std::max(top, 0); y <= std::min(bottom, height_ - 1); ++y)
            for (int x = std::max(left, 0); x <= std::min(right, width_ - 1); ++x) at(x, y) = colour;
    }
    void text(int x, int y, int size, const char* s, std::uint32_t fg, std::uint32_t bg) {
        gfx::PixelBuffer target{pixels_.data(), width_, height_, width_};
        gfx::embedded_text().draw(target, x, y, SANS_SERIF_FONT, size, s, fg, bg);
    }

    // Pixels of the session that differ, with the first of them described.
    int differences(const Session& s, std::string& first) const {
        int wrong = 0;
        for (int y = 0; y < height_; ++y)
            for (int x = 0; x < width_; ++x) {
                const std::uint32_t want = pixels_[static_cast<std::size_t>(y) * width_ + x];
                if (s.pixel(x, y) == want) continue;
                if (wrong++ == 0) {
                    char text[64];
                    std::snprintf(text, sizeof text, "(%d, %d) is %06X, want %06X", x, y, s.pixel(x, y), want);
                    first = text;
                }
            }
        return wrong;
    }

private:
    std::uint32_t& at(int x, int y) { return pixels_[static_cast<std::size_t>(y) * width_ + x]; }

    int width_, height_;
    std::vector<std::uint32_t> pixels_;
};

// Where the board screen puts "Înapoi" (dax, day) and the board (its top-left
// pixel inside the border, its side and a cell's), written down per size.
struct Layout {
    int dax, day, dsx, dsy, d, l;
};

// The lines and the border, on top of whatever lies under them: the board
// screen keeps them whole on every shape.
void lines(Expected& e, const Layout& g) {
    const auto bands = [&](std::initializer_list<int> ks, std::uint32_t colour) {
        for (int r = 0; r <= 6; ++r)
            for (int k : ks) {
                e.line(g.dsx + k * g.l + r - 3, g.dsy, g.dsx + k * g.l + r - 3, g.dsy + g.d, colour);
                e.line(g.dsx, g.dsy + k * g.l + r - 3, g.dsx + g.d, g.dsy + k * g.l + r - 3, colour);
            }
    };
    bands({1, 2, 4, 5, 7, 8}, grid);
    bands({3, 6}, block);
    e.rectangle(g.dsx - 10, g.dsy - 10, g.dsx + g.d + 10, g.dsy, block);
    e.rectangle(g.dsx - 10, g.dsy + g.d, g.dsx + g.d + 10, g.dsy + g.d + 10, block);
    e.rectangle(g.dsx - 10, g.dsy, g.dsx, g.dsy + g.d, block);
    e.rectangle(g.dsx + g.d, g.dsy, g.dsx + g.d + 10, g.dsy + g.d, block);
}

// The board screen as the play loop first waits: "Înapoi", the digits of
// `cells` (given ones yellow), the cursor's green quad on the empty centre
// cell, and the lines and border over them.
Expected board_screen(int maxx, int maxy, const Layout& g, const int32 (&cells)[11][11]) {
    Expected e(maxx, maxy);
    e.text(g.dax, g.day, 6, back, rgb(YELLOW), rgb(BLACK));
    const int w2 = gfx::embedded_text().width(SANS_SERIF_FONT, 5, "2");
    const int h2 = gfx::embedded_text().height(SANS_SERIF_FONT, 5);
    for (int j = 1; j <= 9; ++j)
        for (int i = 1; i <= 9; ++i) {
            if (cells[j][i] == 0) continue;
            const char digit[2] = {static_cast<char>('0' + cells[j][i]), '\0'};
            const TextOrigin at = digit_origin(g.dsx, g.dsy, g.l, w2, h2, i, j);
            e.text(at.x, at.y, 5, digit, rgb(YELLOW), rgb(BLACK));
        }
    e.rectangle(g.dsx + 4 * g.l + 4, g.dsy + 4 * g.l + 4, g.dsx + 5 * g.l - 4, g.dsy + 5 * g.l - 4, rgb(GREEN));
    lines(e, g);
    return e;
}

TEST(FormulaScreen, BoardIsExactlyWhatTheFormulasPaint) {
    struct Case {
        int maxx, maxy;
        Layout g;
    };
    // A square screen, where "Înapoi" stands on the border's last row, and a
    // very wide one, whose digit boxes start on the line above them.
    for (const Case& c : {Case{1024, 1024, {40, 932, 102, 102, 820, 92}},
                          Case{2560, 800, {100, 648, 1042, 162, 476, 54}}}) {
        SCOPED_TRACE(testing::Message() << c.maxx << "x" << c.maxy);
        reset_game_state();
        layout.maxx = c.maxx;
        layout.maxy = c.maxy;
        fixture::set_up(fixture::solution, fixture::puzzle);
        Session s(c.maxx, c.maxy, {.font = headless::Font::real});
        ASSERT_TRUE(s.scale().unit());
        const Layout& g = c.g;
        Expected e = board_screen(c.maxx, c.maxy, g, board.M);
        const auto matches = [&](const char* when) {
            return [&, when] {
                std::string first;
                EXPECT_EQ(e.differences(s, first), 0) << when << "; first " << first;
            };
        };
        s.check(matches("as first drawn"));
        // The pointer on "Înapoi": its box green on black, under the border.
        const int back_w = gfx::embedded_text().width(SANS_SERIF_FONT, 6, back);
        const int back_h = gfx::embedded_text().height(SANS_SERIF_FONT, 6);
        s.move(g.dax + back_w / 2, g.day + back_h / 2).check([&] {
            e.text(g.dax, g.day, 6, back, rgb(GREEN), rgb(BLACK));
            lines(e, g);
            matches("with the pointer on the back button")();
        });
        s.move(1, 1).key(27);
        EXPECT_EQ(joc(), 0);
        EXPECT_TRUE(s.script_done());
    }
}

}  // namespace
