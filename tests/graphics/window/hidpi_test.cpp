// The real game on HiDPI screens: the title drawn over the whole screen at
// its own resolution, its labels answering the pointer where they are drawn.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

#include "graphics/display.h"
#include "graphics/graphics.h"
#include "fixture.h"
#include "layout.h"
#include "player.h"
#include "x_tools.h"

namespace {

using namespace std::chrono_literals;
using namespace e2e;

// A box of logical pixels as the screen pixels it covers.
Box on_screen(const Box& b, gfx::Scale s) {
    const int x = s.to_screen(b.x), y = s.to_screen(b.y);
    return {x, y, s.to_screen(b.x + b.w) - x, s.to_screen(b.y + b.h) - y};
}

// Whether some aligned 2 x 2 block of `box` holds two colours, which a
// picture merely doubled never has.
bool single_pixel_detail(const Image& image, const Box& box) {
    for (int y = box.y - box.y % 2; y + 1 < box.y + box.h; y += 2)
        for (int x = box.x - box.x % 2; x + 1 < box.x + box.w; x += 2) {
            const std::uint32_t p = image.at(x, y);
            if (image.at(x + 1, y) != p || image.at(x, y + 1) != p || image.at(x + 1, y + 1) != p) return true;
        }
    return false;
}

// The columns of `box` that hold any text colour or its blends.
int ink_width(const Image& image, const Box& box) {
    int first = -1, last = -1;
    for (int x = box.x; x < box.x + box.w; ++x)
        for (int y = box.y; y < box.y + box.h; ++y)
            if (image.at(x, y) != rgb::black) {
                if (first < 0) first = x;
                last = x;
                break;
            }
    return first < 0 ? 0 : last - first + 1;
}

class HidpiScreen : public testing::TestWithParam<ScreenSize> {};

TEST_P(HidpiScreen, TitleCoversTheScreenSharplyAndItsLabelsAnswerWhereDrawn) {
    const ScreenSize size = GetParam();
    XServer server(size.width, size.height);
    ASSERT_FALSE(server.name().empty()) << "no Xvfb could be started";
    Screen screen(server.name());
    ASSERT_TRUE(screen.ok());
    ASSERT_EQ(screen.width(), size.width);

    const gfx::Scale scale = gfx::scale_for_screen(size.width, size.height);
    const gfx::Size area = gfx::logical_size({size.width, size.height}, scale);
    const Layout at{area.width, area.height};

    PlayDir dir;
    dir.write_known_library();
    Process game(game_spawn(screen, dir));
    ASSERT_TRUE(game.started());
    game.write_input("Ana\n");
    game.close_input();
    const auto window = screen.window_of(game.pid(), 10s);
    ASSERT_TRUE(window) << game.err();
    const Box frame = screen.box_of(*window);
    EXPECT_EQ(frame.w, size.width);
    EXPECT_EQ(frame.h, size.height);

    // The title's two labels, yellow, where the layout maps them, and
    // nothing lit elsewhere.
    std::vector<Box> title;
    for (const Box& b : at.title_screen()) title.push_back(on_screen(b, scale));
    const Box start = on_screen(at.start_joc(), scale);
    ASSERT_TRUE(eventually([&] {
        const Image now = screen.grab();
        return now.count(start, rgb::yellow) > 0 && now.lit_outside(title) == 0;
    }, 10s)) << "the title screen never showed at the screen's size";
    const Image shown = screen.grab();
    // The letters are as large as the mapped box and drawn at the screen's
    // resolution, not a smaller picture blown up.
    settextstyle(SANS_SERIF_FONT, HORIZ_DIR, 8);
    EXPECT_GT(ink_width(shown, start), textwidth("Start joc") * scale.num / scale.den * 9 / 10);
    EXPECT_TRUE(single_pixel_detail(shown, start));
    if (const char* shots = std::getenv("TALVENORIX_SHOTS_DIR"); shots != nullptr && *shots != '\0')
        save_png(shown, std::string(shots) + "/title-" + std::to_string(size.width) + "x" +
                            std::to_string(size.height) + ".png");

    // The label's first screen column is its first logical column; the
    // column before it is not: the label turns green on the one and yellow
    // again on the other.
    const auto green = [&](bool lit) {
        return eventually([&] { return (screen.grab(start).count(start, rgb::green) > 0) == lit; });
    };
    screen.move(start.x, start.centre_y());
    ASSERT_TRUE(green(true));
    screen.move(start.x - 1, start.centre_y());
    EXPECT_TRUE(green(false)) << "the column before the label answers the pointer";
    screen.move(start.x, start.centre_y());
    ASSERT_TRUE(green(true));
    screen.left_click();
    screen.move(size.width - 1, 0);

    std::vector<Box> choice;
    for (const Box& b : at.choice_screen()) choice.push_back(on_screen(b, scale));
    EXPECT_TRUE(eventually([&] {
        const Image now = screen.grab();
        return now.count(on_screen(at.joc_nou(), scale), rgb::yellow) > 0 && now.lit_outside(choice) == 0;
    }, 10s)) << "the click on \"Start joc\" did not lead to the game choice";

    screen.key("Escape");
    EXPECT_EQ(game.exit_code(10s), 0);
}

INSTANTIATE_TEST_SUITE_P(Screens, HidpiScreen, testing::Values(ScreenSize{3840, 2160}, ScreenSize{2560, 1440}),
                         size_name);

}  // namespace
