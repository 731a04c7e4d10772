// A picture fitted to a screen it was not laid out for: where it goes and at
// what factor, and the current screen drawn there again, from the record of
// its drawing or, past the record's limit, from the old picture.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <vector>

#include "graphics/display.h"
#include "graphics/graphics.h"
#include "graphics/headless/headless.h"

namespace {

using gfx::Scale;
using headless::Session;

TEST(FitArea, LargestWholePictureCentredOrTheStartupsOwn) {
    struct Case {
        const char* name;
        gfx::Size area;
        Scale laid_out;
        gfx::Size screen;
        Scale scale;
        int x, y, w, h;
    };
    const Case cases[] = {
        {"smaller, by the width", {1920, 1080}, {1, 1}, {1280, 800}, {2, 3}, 0, 40, 1280, 720},
        {"larger, by the height", {1024, 768}, {1, 1}, {3840, 1080}, {45, 32}, 1200, 0, 1440, 1080},
        {"upright", {1920, 1080}, {1, 1}, {1080, 1920}, {9, 16}, 0, 656, 1080, 607},
        {"the same shape", {1920, 1080}, {1, 1}, {2560, 1440}, {4, 3}, 0, 0, 2560, 1440},
        {"back where laid out", {1920, 1080}, {1, 1}, {1920, 1080}, {1, 1}, 0, 0, 1920, 1080},
        // 2561x1441 at 5/4 gives the same area: the start-up's picture, not
        // one a hair larger.
        {"a screen of the same area", {2048, 1152}, {5, 4}, {2561, 1441}, {5, 4}, 0, 0, 2560, 1440},
        // A window of just the area's pixels, whose own area would be a pixel less.
        {"a window of the area", {1023, 767}, {5, 4}, {1278, 958}, {5, 4}, 0, 0, 1278, 958},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const gfx::Placement p = gfx::fit_area(c.area, c.laid_out, c.screen);
        EXPECT_EQ(p.scale, c.scale);
        EXPECT_EQ(p.x, c.x);
        EXPECT_EQ(p.y, c.y);
        EXPECT_EQ(p.pixels.width, c.w);
        EXPECT_EQ(p.pixels.height, c.h);
    }
}

std::vector<std::uint32_t> pixels_of(const Session& s) {
    std::vector<std::uint32_t> all;
    for (int y = 0; y < s.height(); ++y)
        for (int x = 0; x < s.width(); ++x) all.push_back(s.pixel(x, y));
    return all;
}

// What `draw` leaves on a 1024x768 area drawn at 2, and what it leaves when
// drawn at 1 and the screen then grows to 2048x1536.
struct Pair {
    std::vector<std::uint32_t> at_two, grown;
    bool kept = false;  // the record was still kept after drawing
};

Pair drawn_both_ways(const std::function<void()>& draw) {
    Pair pair;
    {
        Session s(1024, 768, {.font = headless::Font::real, .scale = {2, 1}});
        draw();
        pair.at_two = pixels_of(s);
    }
    Session s(1024, 768, {.font = headless::Font::real});
    draw();
    pair.kept = gfx::drawing_kept();
    s.resize(2048, 1536).key(1);
    while (kbhit() == 0) {
    }
    pair.grown = pixels_of(s);
    return pair;
}

TEST(Redraw, AButtonDrawnAgainAndAgainKeepsTheRecordShort) {
    // A pointer sweeping over a button for an hour: the label is drawn
    // again on every entry and exit, here over lines it hides.
    const Pair pair = drawn_both_ways([] {
        setcolor(15041331);
        for (int y = 300; y < 340; y += 7) line(100, y, 500, y);
        settextstyle(SANS_SERIF_FONT, HORIZ_DIR, 6);
        for (int k = 0; k < 20000; ++k) {
            setcolor(k % 2 == 0 ? GREEN : YELLOW);
            outtextxy(120, 290, "Start joc");
        }
    });
    EXPECT_TRUE(pair.kept);
    EXPECT_TRUE(pair.grown == pair.at_two);
}

TEST(Redraw, PastTheRecordsLimitTheOldPictureIsStretched) {
    // More separate shapes than a screen draws: single pixels, which a
    // whole factor stretches exactly as it draws them.
    const auto dots = [] {
        for (int k = 0; k < 6000; ++k) {
            setcolor(k % 15 + 1);
            line(k % 1000, k / 1000 * 3, k % 1000, k / 1000 * 3);
        }
    };
    const Pair pair = drawn_both_ways(dots);
    EXPECT_FALSE(pair.kept);
    EXPECT_TRUE(pair.grown == pair.at_two);
    // A new screen is recorded afresh.
    Session s(1024, 768);
    dots();
    cleardevice();
    EXPECT_TRUE(gfx::drawing_kept());
}

}  // namespace
