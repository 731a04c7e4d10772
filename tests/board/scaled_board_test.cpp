// The board screen at the screen's own resolution: doubled on a 2x screen
// but for its text, and its digits clear of the lines on a small screen.
#include <gtest/gtest.h>

#include <cstdint>
#include <string_view>
#include <vector>

#include "board/board.h"
#include "board_fixture.h"
#include "graphics/display.h"
#include "graphics/graphics.h"
#include "graphics/headless/headless.h"
#include "graphics/text.h"
#include "picture.h"

namespace {

using gfx::Scale;
using fixture::Picture;
using headless::Session;

// The game's real text, with the logical box of every text drawn.
struct RecordingText final : gfx::TextRenderer {
    struct Box {
        int x, y, w, h;
    };
    gfx::TextRenderer& real = gfx::embedded_text();
    std::vector<Box> boxes;

    int width(int font, int size, std::string_view text) override { return real.width(font, size, text); }
    int height(int font, int size) override { return real.height(font, size); }
    void draw(gfx::PixelBuffer& target, Scale scale, const gfx::Rect& clip, int x, int y, int font,
              int size, std::string_view text, std::uint32_t fg, std::uint32_t bg) override {
        boxes.push_back({x, y, width(font, size, text), height(font, size)});
        real.draw(target, scale, clip, x, y, font, size, text, fg, bg);
    }
};

// The board screen of a logical maxx x maxy area at `scale`, after `play`
// (script steps), as it shows when the play loop next waits.
template <typename Play>
Picture board_screen(int maxx, int maxy, Scale scale, std::string_view shown, Play play,
                     gfx::TextRenderer* text = nullptr) {
    reset_game_state();
    layout.maxx = maxx;
    layout.maxy = maxy;
    fixture::set_up(fixture::solution, fixture::puzzle, shown);
    Session s(maxx, maxy, {.font = headless::Font::real, .scale = scale});
    if (text != nullptr) gfx::use_text(text);
    Picture picture;
    play(s);
    s.check([&] { picture = fixture::grab(s); }).key(27);
    EXPECT_EQ(joc(), 0);
    return picture;
}

// A digit typed into the centre cell, then the cursor moved round it.
void move_type_move(Session& s) { s.key('9').arrow(75).arrow(77).arrow(80); }

TEST(ScaledBoard, AtFactorTwoEveryPixelOutsideTheTextsIsTheLogicalPictureDoubled) {
    constexpr int w = 1026, h = 793;
    const Picture one = board_screen(w, h, {}, {}, move_type_move);
    RecordingText text;
    const Picture two = board_screen(w, h, {2, 1}, {}, move_type_move, &text);
    ASSERT_EQ(two.width, 2 * w);
    ASSERT_EQ(two.height, 2 * h);
    ASSERT_GT(text.boxes.size(), 30u);  // the digits and "Înapoi"
    int compared = 0, wrong = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            bool in_text = false;
            for (const auto& b : text.boxes)
                in_text = in_text || (x >= b.x && x < b.x + b.w && y >= b.y && y < b.y + b.h);
            if (in_text) continue;
            ++compared;
            const std::uint32_t want = one.at(x, y);
            wrong += two.at(2 * x, 2 * y) != want || two.at(2 * x + 1, 2 * y) != want ||
                     two.at(2 * x, 2 * y + 1) != want || two.at(2 * x + 1, 2 * y + 1) != want;
        }
    EXPECT_GT(compared, w * h / 2);
    EXPECT_EQ(wrong, 0);
}

// A board full of digits against the same board with none: wherever the
// empty one shows a grid line, a block line or the border, so does the full
// one, after the cursor has moved and a digit has been typed. A full 800 x 600
// screen is drawn at 0.78 of a 1024 x 768 area, whose cells hold a digit's
// box, so the digits keep off the lines with no rule of the layer's own.
TEST(ScaledBoard, NoDigitPaintsALineOnSmallScreens) {
    const Scale scale = gfx::scale_for_screen(800, 600);
    std::string full_board(fixture::solution);
    full_board[4 * 10 + 4] = '.';  // cell (5, 5), where the cursor starts, open for a digit
    const std::uint32_t grid = headless::rgb(15041331), block = headless::rgb(6669164);
    const Picture empty = board_screen(1024, 768, scale, ".........\n.........\n.........\n"
                                       ".........\n.........\n.........\n.........\n.........\n.........\n",
                                       [](Session& s) { s.arrow(75).arrow(77).arrow(80); });
    const int digit_h = gfx::embedded_text().height(SANS_SERIF_FONT, 5);
    EXPECT_LE(digit_h, layout.l - 7) << "cell " << layout.l;
    const Picture full = board_screen(1024, 768, scale, full_board, move_type_move);
    ASSERT_EQ(full.pixels.size(), empty.pixels.size());
    int lines = 0, painted = 0, digit_ink = 0;
    for (std::size_t k = 0; k < empty.pixels.size(); ++k) {
        const std::uint32_t was = empty.pixels[k];
        if (was == grid || was == block) {
            ++lines;
            painted += full.pixels[k] != was;
        }
        digit_ink += full.pixels[k] != was;
    }
    EXPECT_GT(lines, 10000);
    EXPECT_EQ(painted, 0);
    EXPECT_GT(digit_ink, 81 * 20);  // the digits are there
}

}  // namespace
