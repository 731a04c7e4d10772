// The board screen when its monitor changes size in play: laid out and drawn
// again for the new size and scale, exactly as a board started there in the
// same state, and played on there.
#include <gtest/gtest.h>

#include <vector>

#include "board/board.h"
#include "board_fixture.h"
#include "graphics/display.h"
#include "graphics/graphics.h"
#include "graphics/headless/headless.h"
#include "picture.h"
#include "screens/window_size.h"

namespace {

using fixture::Picture;
using headless::Session;

// The board screen started on a screen of `sizes.front()` pixels, after a
// digit, a move and another digit, then the screen resized to each of the
// other sizes in turn, then more moves and a digit, as it shows at the end.
Picture played(const std::vector<gfx::Size>& sizes) {
    reset_game_state();
    Session s(sizes.front(), {.font = headless::Font::real});
    take_window_size();
    fixture::set_up(fixture::solution, fixture::puzzle);
    s.key('9').arrow(75).key('3').arrow(72);
    for (std::size_t k = 1; k < sizes.size(); ++k) s.resize(sizes[k].width, sizes[k].height);
    s.arrow(77).arrow(77).key('4').arrow(80);
    Picture picture;
    s.check([&] { picture = fixture::grab(s); }).key(27);
    EXPECT_EQ(joc(), 0);
    return picture;
}

TEST(RefittedBoard, AsABoardStartedAtTheNewSizeAndPlayedOn) {
    struct Case {
        const char* name;
        std::vector<gfx::Size> sizes;
    };
    const Case cases[] = {
        {"shrunk to 1280x800", {{1920, 1080}, {1280, 800}}},
        {"grown to 3840x2160, at 2", {{1920, 1080}, {3840, 2160}}},
        {"turned upright", {{1920, 1080}, {1080, 1920}}},
        {"turned upright and back", {{1920, 1080}, {1080, 1920}, {1920, 1080}}},
        {"very wide", {{1920, 1080}, {3840, 1080}}},
        {"onto a strip", {{1920, 1080}, {3840, 720}}},
        {"shrunk below 768 rows", {{1920, 1080}, {1024, 600}}},
        {"shrunk and back", {{1920, 1080}, {1024, 768}, {1920, 1080}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Picture want = played({c.sizes.back()});
        const Picture got = played(c.sizes);
        ASSERT_EQ(got.width, c.sizes.back().width);
        ASSERT_LE(want.width, got.width);
        ASSERT_LE(want.height, got.height);
        ASSERT_EQ(got.height, c.sizes.back().height);
        // A fresh start covers the pixels of its logical area; at 7/4 that
        // can leave the screen's last column or row black.
        int wrong = 0, lit_around = 0;
        for (int y = 0; y < got.height; ++y)
            for (int x = 0; x < got.width; ++x) {
                if (x < want.width && y < want.height) {
                    wrong += got.at(x, y) != want.at(x, y);
                } else {
                    lit_around += got.at(x, y) != 0;
                }
            }
        EXPECT_EQ(wrong, 0);
        EXPECT_EQ(lit_around, 0);
    }
}

}  // namespace
