// The headless session: screen metrics, virtual clock, what it puts
// back when it ends, window reopening and PNG snapshots.
#include <gtest/gtest.h>
#include <png.h>

#include <cstdio>
#include <ctime>
#include <filesystem>
#include <vector>

#include "graphics/clock.h"
#include "graphics/display.h"
#include "graphics/graphics.h"
#include "graphics/headless/headless.h"
#include "graphics/text.h"

namespace {

using headless::rgb;
using headless::Session;

TEST(Session, ScreenMetricsGiveBackTheSessionSize) {
    Session s(1026, 793, {.open_window = false});
    // The offsets 2 and 25 are the ones the initwindow call below adds back, so a 1026 x 793
    // session must report 1024 and 768 here.
    EXPECT_EQ(getmaxwidth() + 2, 1026);
    EXPECT_EQ(getmaxheight() + 25, 793);
    EXPECT_FALSE(s.window_open());
    EXPECT_EQ(initwindow(getmaxwidth() + 2, getmaxheight() + 25, "Talvenorix", -2, -25, false, true), 1);
    EXPECT_TRUE(s.window_open());
    EXPECT_EQ(s.width(), 1026);
    EXPECT_EQ(s.height(), 793);
}

TEST(Session, VirtualClockAdvancesBySecondsStepsAndDelays) {
    Session s(50, 50, {.start_seconds = 5000});
    EXPECT_EQ(game_clock::now_seconds(), 5000);
    s.seconds(7).key('a');
    kbhit();
    kbhit();  // waits: the clock step runs, then the key arrives
    EXPECT_EQ(game_clock::now_seconds(), 5007);
    delay(600);
    // Neither delay fills a second alone; together they make 1200 ms, so the clock goes from 5007
    // to 5008 only if the leftover milliseconds of the first are kept.
    delay(600);
    EXPECT_EQ(s.delayed_ms(), 1200);
    EXPECT_EQ(game_clock::now_seconds(), 5008);
    EXPECT_EQ(s.now_seconds(), 5008);
}

TEST(Session, EndingPutsBackDisplayClockAndFont) {
    gfx::Display* before = gfx::current_display();
    // use_text returns the renderer it replaces. Installing a known one first lets the last line
    // check what the session put back and restore the earlier font in the same call.
    gfx::TextRenderer* font_before = gfx::use_text(&gfx::embedded_text());
    {
        // The inner block ends the session before the checks that follow it.
        Session s(10, 10);
        EXPECT_NE(gfx::current_display(), before);
        EXPECT_EQ(game_clock::now_seconds(), 1'000'000);
    }
    EXPECT_EQ(gfx::current_display(), before);
    EXPECT_NEAR(static_cast<double>(game_clock::now_seconds()), static_cast<double>(std::time(nullptr)), 5.0);
    EXPECT_EQ(gfx::use_text(font_before), &gfx::embedded_text());
}

TEST(Session, ReopenedWindowStartsBlackWithDefaultColours) {
    Session s(30, 30);
    // Red background and green pen are set so that either one surviving the reopening would show
    // in the pixels checked below.
    setbkcolor(RED);
    cleardevice();
    setcolor(GREEN);
    EXPECT_EQ(initwindow(20, 10, "again", 0, 0, false, true), 1);
    EXPECT_EQ(s.width(), 20);
    EXPECT_TRUE(s.all(0, 0, 19, 9, 0x000000));
    line(0, 0, 19, 0);
    EXPECT_TRUE(s.all(0, 0, 19, 0, rgb(WHITE)));
    closegraph(-2);
    EXPECT_FALSE(s.window_open());
    line(0, 1, 19, 1);  // after closing: nothing drawn, nothing breaks
    EXPECT_TRUE(s.all(0, 1, 19, 1, 0x000000));
}

TEST(Session, PngSnapshotHoldsTheCanvas) {
    Session s(6, 4);
    // The colour number holds red in its low byte: 15041331 is 0xE58333, so the pixel reads back
    // as 0x3383E5 in RGB order.
    setcolor(15041331);
    line(0, 0, 5, 0);
    setcolor(YELLOW);
    line(0, 3, 5, 3);
    const auto path = std::filesystem::temp_directory_path() / "talvenorix_session_test.png";
    ASSERT_TRUE(s.save_png(path.string()));

    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    ASSERT_TRUE(png_image_begin_read_from_file(&image, path.c_str()));
    image.format = PNG_FORMAT_RGB;
    std::vector<png_byte> data(PNG_IMAGE_SIZE(image));
    ASSERT_TRUE(png_image_finish_read(&image, nullptr, data.data(), 0, nullptr));
    // Removed before the size checks, since a failed ASSERT leaves the test at once.
    std::filesystem::remove(path);
    ASSERT_EQ(image.width, 6u);
    ASSERT_EQ(image.height, 4u);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 6; ++x) {
            // Rows are packed without padding, three bytes a pixel: (2, 1) starts at byte 3 * (6 +
            // 2) = 24. The size checks above keep this index inside the data.
            const png_byte* p = &data[static_cast<std::size_t>(3 * (y * 6 + x))];
            EXPECT_EQ((std::uint32_t{p[0]} << 16) | (std::uint32_t{p[1]} << 8) | p[2], s.pixel(x, y));
        }
    EXPECT_EQ(s.pixel(2, 0), 0x3383E5u);
    EXPECT_FALSE(s.save_png("/nonexistent-dir/x.png"));
}

}  // namespace
