// A window whose screen changes size: where a picture goes on a screen it
// was not laid out for, and what the game is told when its window's size
// changes.
#include <gtest/gtest.h>

#include <cstdint>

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

TEST(Resize, TheGameIsToldTheNewSizeOnACleanWindow) {
    Session s(1024, 768, {.font = headless::Font::real});
    setfillstyle(SOLID_FILL, WHITE);
    const int box[] = {0, 0, 0, 700, 1000, 700, 1000, 0};
    fillpoly(4, box);
    // 2560x1440 is drawn at 5/4: a start there lays out for 2048x1152.
    s.resize(2560, 1440).key('5');
    EXPECT_FALSE(isresized());
    // The change ends the wait, as a key does, and comes before the key.
    while (kbhit() == 0 && !isresized()) {
    }
    ASSERT_TRUE(isresized());
    EXPECT_EQ(getmaxwidth() + 2, 2048);
    EXPECT_EQ(getmaxheight() + 25, 1152);
    EXPECT_EQ(s.scale(), (Scale{5, 4}));
    EXPECT_TRUE(s.all(0, 0, s.width() - 1, s.height() - 1, 0));
    // Remembered until cleared; the key still waits.
    EXPECT_TRUE(isresized());
    clearresized();
    EXPECT_FALSE(isresized());
    EXPECT_EQ(kbhit(), 1);
    EXPECT_EQ(getch(), '5');
    // Drawing follows the new scale: logical (2047, 1151) is the last 5/4 pixels.
    setcolor(WHITE);
    line(2047, 1151, 2047, 1151);
    EXPECT_EQ(s.pixel(2559, 1439), 0xFFFFFFu);
}

}  // namespace
