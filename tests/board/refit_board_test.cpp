// The board screen when its monitor changes size in play: drawn again at the
// fitted scale, centred, black around it, exactly as if it had been drawn at
// that scale from the start, and played on there.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "board/board.h"
#include "board_fixture.h"
#include "graphics/display.h"
#include "graphics/graphics.h"
#include "graphics/headless/headless.h"

namespace {

using gfx::Scale;
using headless::Session;

constexpr int maxx = 1920, maxy = 1080;

struct Picture {
    int width = 0, height = 0;
    std::vector<std::uint32_t> pixels;
    std::uint32_t at(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
};

// The board screen laid out for 1920x1080 and drawn at `scale`, after a
// digit, a move and another digit, then the screen resized to each of
// `sizes` in turn, then more moves and a digit, as it shows at the end.
Picture played(Scale scale, const std::vector<gfx::Size>& sizes) {
    reset_game_state();
    layout.maxx = maxx;
    layout.maxy = maxy;
    fixture::set_up(fixture::solution, fixture::puzzle);
    Session s(maxx, maxy, {.font = headless::Font::real, .scale = scale});
    s.key('9').arrow(75).key('3').arrow(72);
    for (const gfx::Size& size : sizes) s.resize(size.width, size.height);
    s.arrow(77).arrow(77).key('4').arrow(80);
    Picture picture;
    s.check([&] {
         picture.width = s.width();
         picture.height = s.height();
         for (int y = 0; y < s.height(); ++y)
             for (int x = 0; x < s.width(); ++x) picture.pixels.push_back(s.pixel(x, y));
     }).key(27);
    EXPECT_EQ(joc(), 0);
    return picture;
}

TEST(RefittedBoard, DrawnAgainAtTheFittedScaleCentredAndPlayedOn) {
    struct Case {
        const char* name;
        std::vector<gfx::Size> sizes;
        Scale scale;  // min(W / 1920, H / 1080)
        int x, y;     // where the picture's corner lands
    };
    const Case cases[] = {
        {"shrunk to 1280x800", {{1280, 800}}, {2, 3}, 0, 40},
        {"grown to 3840x2160", {{3840, 2160}}, {2, 1}, 0, 0},
        {"turned upright", {{1080, 1920}}, {9, 16}, 0, 656},
        {"very wide", {{3840, 1080}}, {1, 1}, 960, 0},
        {"shrunk and back", {{1280, 800}, {1920, 1080}}, {1, 1}, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Picture want = played(c.scale, {});
        const Picture got = played({}, c.sizes);
        ASSERT_EQ(got.width, c.sizes.back().width);
        ASSERT_EQ(got.height, c.sizes.back().height);
        int wrong = 0, lit_around = 0;
        for (int y = 0; y < got.height; ++y)
            for (int x = 0; x < got.width; ++x) {
                const int px = x - c.x, py = y - c.y;
                if (px >= 0 && py >= 0 && px < want.width && py < want.height) {
                    wrong += got.at(x, y) != want.at(px, py);
                } else {
                    lit_around += got.at(x, y) != 0;
                }
            }
        EXPECT_EQ(wrong, 0);
        EXPECT_EQ(lit_around, 0);
    }
}

}  // namespace
