// Drawing at the screen's own resolution: the factor each screen gets, lines
// and quads tiling the screen at every factor, text sharp at the screen's
// resolution and measured as at 1.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "graphics/display.h"
#include "graphics/graphics.h"
#include "graphics/headless/headless.h"

namespace {

using gfx::Scale;
using headless::rgb;
using headless::Session;

TEST(ScaleForScreen, FactorAndLogicalAreaOfTodaysScreens) {
    struct Case { int w, h; Scale scale; int logical_w, logical_h; };
    const Case cases[] = {
        {800, 600, {25, 32}, 1024, 768},     // 0.78: never less than 768 rows
        {1280, 720, {15, 16}, 1365, 768},
        {1024, 768, {1, 1}, 1024, 768},
        {1366, 768, {1, 1}, 1366, 768},
        {1920, 1200, {1, 1}, 1920, 1200},
        {2560, 1440, {5, 4}, 2048, 1152},
        {2560, 1600, {5, 4}, 2048, 1280},
        {2880, 1800, {3, 2}, 1920, 1200},
        {3840, 2160, {2, 1}, 1920, 1080},
        {5120, 2880, {5, 2}, 2048, 1152},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h);
        const Scale s = gfx::scale_for_screen(c.w, c.h);
        EXPECT_EQ(s, c.scale);
        const gfx::Size area = gfx::logical_size({c.w, c.h}, s);
        EXPECT_EQ(area.width, c.logical_w);
        EXPECT_EQ(area.height, c.logical_h);
        // The area's last pixel is still on the screen.
        EXPECT_LE(s.to_screen(area.width), c.w);
        EXPECT_LE(s.to_screen(area.height), c.h);
    }
}

// Upright screens and strips are laid out in a box of their own, centred,
// and the factor is taken from the box; the other shapes are left whole.
TEST(ScaleForScreen, ShapesTheLayoutWasNotMadeForGetABox) {
    struct Case { int w, h; gfx::Rect box; Scale scale; int logical_w, logical_h; };
    const Case cases[] = {
        {1080, 1920, {0, 332, 1080, 1255}, {1, 1}, 1080, 1255},
        {1200, 1920, {0, 262, 1200, 1396}, {5, 4}, 960, 1116},  // the larger box, at 5/4
        {800, 1280, {0, 279, 800, 722}, {361, 384}, 850, 768},  // 850 across at least
        {3840, 720, {365, 0, 3110, 720}, {15, 16}, 3317, 768},
        {1024, 1024, {0, 0, 1024, 1024}, {1, 1}, 1024, 1024},
        {5120, 1440, {0, 0, 5120, 1440}, {5, 4}, 4096, 1152},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h);
        const gfx::Rect box = gfx::layout_box({c.w, c.h});
        EXPECT_EQ(box.x, c.box.x);
        EXPECT_EQ(box.y, c.box.y);
        EXPECT_EQ(box.w, c.box.w);
        EXPECT_EQ(box.h, c.box.h);
        const Scale s = gfx::scale_for_screen(c.w, c.h);
        EXPECT_EQ(s, c.scale);
        const gfx::Size area = gfx::logical_size({c.w, c.h}, s);
        EXPECT_EQ(area, (gfx::Size{c.logical_w, c.logical_h}));
        EXPECT_TRUE(gfx::whole_shape(area));
        // The window's picture goes at the box's corner.
        const gfx::Placement at = gfx::fit_area(area, s, {c.w, c.h});
        EXPECT_EQ(at.x, c.box.x);
        EXPECT_EQ(at.y, c.box.y);
        EXPECT_EQ(at.scale, s);
    }
}

// The pointer names the logical pixel drawn under it, at every factor.
TEST(ScaleForScreen, PointerMapsBackToThePixelDrawnThere) {
    for (const Scale s : {Scale{5, 4}, Scale{3, 2}, Scale{2, 1}, Scale{3, 4}, Scale{25, 32}}) {
        for (int x = -5; x < 400; ++x) {
            const int at = s.logical_at(x);
            EXPECT_LE(s.to_screen(at), x) << s.num << "/" << s.den << " at " << x;
            EXPECT_GT(s.to_screen(at + 1), x) << s.num << "/" << s.den << " at " << x;
        }
    }
}

// A frame of the shapes the game draws: bands of lines, a border, quads,
// a diagonal and lines running off the area.
void draw_frame() {
    setcolor(15041331);
    for (int r = 0; r < 7; ++r) line(10 + r, 3, 10 + r, 70);
    line(0, 40, 79, 40);
    line(3, 3, 60, 29);
    line(-50, 75, 200, 78);
    setcolor(6669164);
    for (int r = 20; r <= 30; ++r) line(30, 20 - r + 20, 70, 20 - r + 20);
    setcolor(GREEN);
    setfillstyle(SOLID_FILL, GREEN);
    const int quad[] = {21, 45, 21, 61, 37, 61, 37, 45};
    fillpoly(4, quad);
    setcolor(WHITE);
    setfillstyle(SOLID_FILL, BLUE);
    const int edge[] = {70, 60, 70, 100, 100, 100, 100, 60};
    fillpoly(4, edge);
}

TEST(Tiling, LinesAndQuadsCoverExactlyTheMappedPixelsAtEveryFactor) {
    constexpr int size = 80;
    std::vector<std::uint32_t> logical;
    {
        Session one(size, size);
        draw_frame();
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x) logical.push_back(one.pixel(x, y));
    }
    for (const Scale s : {Scale{5, 4}, Scale{3, 2}, Scale{2, 1}, Scale{3, 4}}) {
        SCOPED_TRACE(testing::Message() << "factor " << s.factor());
        Session scaled(size, size, {.scale = s});
        ASSERT_EQ(scaled.width(), s.to_screen(size));
        draw_frame();
        int wrong = 0;
        for (int y = 0; y < scaled.height(); ++y)
            for (int x = 0; x < scaled.width(); ++x) {
                const std::uint32_t want = logical[s.logical_at(y) * size + s.logical_at(x)];
                wrong += scaled.pixel(x, y) != want;
            }
        EXPECT_EQ(wrong, 0);
    }
}

// Whether any aligned 2 x 2 block of [x0, x1) x [y0, y1) holds two colours:
// a picture merely doubled has none.
bool has_single_pixel_detail(const Session& s, int x0, int y0, int x1, int y1) {
    for (int y = y0; y + 1 < y1; y += 2)
        for (int x = x0; x + 1 < x1; x += 2) {
            const std::uint32_t p = s.pixel(x, y);
            if (s.pixel(x + 1, y) != p || s.pixel(x, y + 1) != p || s.pixel(x + 1, y + 1) != p) return true;
        }
    return false;
}

TEST(ScaledText, DrawnAtTheScreensResolutionInsideItsBoxWithTheSameMeasure) {
    const char* label = "\xCEnapoi 1234";
    for (int font : {SANS_SERIF_FONT, SIMPLEX_FONT})
        for (int size : {3, 5, 8}) {
            SCOPED_TRACE(testing::Message() << "font " << font << " size " << size);
            int w1 = 0, h1 = 0;
            {
                Session one(100, 100, {.font = headless::Font::real});
                settextstyle(font, HORIZ_DIR, size);
                w1 = textwidth(label), h1 = textheight(label);
            }
            for (const Scale s : {Scale{2, 1}, Scale{3, 2}}) {
                SCOPED_TRACE(testing::Message() << "factor " << s.factor());
                Session scaled(500, 120, {.font = headless::Font::real, .scale = s});
                settextstyle(font, HORIZ_DIR, size);
                EXPECT_EQ(textwidth(label), w1);
                EXPECT_EQ(textheight(label), h1);
                // Yellow on blue never blends to black: the lit pixels are the box.
                setbkcolor(BLUE);
                setcolor(YELLOW);
                outtextxy(7, 9, label);
                const int x0 = s.to_screen(7), y0 = s.to_screen(9);
                const int x1 = s.to_screen(7 + w1), y1 = s.to_screen(9 + h1);
                int wrong = 0, yellow = 0, blended = 0;
                for (int y = 0; y < scaled.height(); ++y)
                    for (int x = 0; x < scaled.width(); ++x) {
                        const bool inside = x >= x0 && x < x1 && y >= y0 && y < y1;
                        const std::uint32_t p = scaled.pixel(x, y);
                        wrong += inside == (p == 0u);
                        yellow += p == rgb(YELLOW);
                        blended += inside && p != rgb(YELLOW) && p != rgb(BLUE);
                    }
                EXPECT_EQ(wrong, 0);
                EXPECT_GT(yellow, 0);
                EXPECT_GT(blended, 0);  // anti-aliased edges
                if (s == Scale{2, 1}) {
                    EXPECT_TRUE(has_single_pixel_detail(scaled, x0, y0, x1, y1));
                }
            }
        }
}

}  // namespace
