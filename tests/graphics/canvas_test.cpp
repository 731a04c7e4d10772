// Drawing on the canvas: lines, filled quads, text boxes, clipping, colours.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <vector>

#include "graphics/canvas.h"
#include "graphics/graphics.h"
#include "graphics/headless/headless.h"

namespace {

using headless::rgb;
using headless::Session;

constexpr std::uint32_t kBlack = 0x000000, kWhite = 0xFFFFFF;

// Number of pixels of the canvas that are not black.
int lit(const Session& s) {
    int n = 0;
    for (int y = 0; y < s.height(); ++y)
        for (int x = 0; x < s.width(); ++x) n += s.pixel(x, y) != kBlack;
    return n;
}

TEST(Colours, PaletteAndPackedValues) {
    struct Case { int color; std::uint32_t expected; };
    const Case cases[] = {
        {BLACK, 0x000000}, {GREEN, 0x00AA00}, {BROWN, 0xAA5500}, {DARKGRAY, 0x555555},
        {YELLOW, 0xFFFF55}, {WHITE, 0xFFFFFF},
        {15041331, 0x3383E5},  // red 51, green 131, blue 229
        {6669164, 0x6CC365},   // red 108, green 195, blue 101
        {16, 0x100000},
    };
    for (const Case& c : cases) EXPECT_EQ(rgb(c.color), c.expected) << c.color;
}

TEST(Line, DrawsBothEndPointsInEveryDirection) {
    struct Case { int x1, y1, x2, y2, pixels; };
    const Case cases[] = {
        {2, 3, 12, 3, 11},  {12, 3, 2, 3, 11},   // horizontal, both ways
        {5, 1, 5, 15, 15},  {5, 15, 5, 1, 15},   // vertical
        {1, 1, 11, 6, 11},  {11, 6, 1, 1, 11},   // shallow
        {3, 14, 6, 2, 13},                       // steep, upwards
        {7, 7, 7, 7, 1},                         // a single point
    };
    for (const Case& c : cases) {
        Session s(20, 20);
        setcolor(WHITE);
        line(c.x1, c.y1, c.x2, c.y2);
        EXPECT_EQ(s.pixel(c.x1, c.y1), kWhite);
        EXPECT_EQ(s.pixel(c.x2, c.y2), kWhite);
        EXPECT_EQ(lit(s), c.pixels) << c.x1 << "," << c.y1 << " " << c.x2 << "," << c.y2;
    }
}

TEST(Line, IsClippedAtEveryEdgeWhateverTheCoordinates) {
    struct Case { int x1, y1, x2, y2, pixels; };
    const Case cases[] = {
        {-5, 4, 25, 4, 20},                    // across, off both sides
        {4, -50, 4, 50, 20},                   // across, off top and bottom
        {-10, -10, 30, 30, 20},                // the diagonal
        {INT_MIN, 4, INT_MAX, 4, 20},          // absurd, still one row
        {INT_MIN, INT_MIN, INT_MAX, INT_MAX, 20},
        {30, 30, 40, 45, 0},                   // wholly outside
        {-3, 25, 25, -3, 17},                  // anti-diagonal, off two sides
    };
    for (const Case& c : cases) {
        Session s(20, 20);
        setcolor(WHITE);
        line(c.x1, c.y1, c.x2, c.y2);
        EXPECT_EQ(lit(s), c.pixels) << c.x1 << "," << c.y1 << " " << c.x2 << "," << c.y2;
    }
}

TEST(Fillpoly, AxisAlignedQuadPaintsExactlyItsClosedRectangle) {
    Session s(40, 30);
    setcolor(YELLOW);
    setfillstyle(SOLID_FILL, GREEN);
    const int quad[] = {5, 4, 5, 20, 30, 20, 30, 4};  // top-left, bottom-left, bottom-right, top-right
    fillpoly(4, quad);
    EXPECT_TRUE(s.all(6, 5, 29, 19, rgb(GREEN)));   // inside in the fill colour
    EXPECT_TRUE(s.all(5, 4, 30, 4, rgb(YELLOW)));   // outline, closing edge included
    EXPECT_TRUE(s.all(5, 20, 30, 20, rgb(YELLOW)));
    EXPECT_TRUE(s.all(5, 4, 5, 20, rgb(YELLOW)));
    EXPECT_TRUE(s.all(30, 4, 30, 20, rgb(YELLOW)));
    EXPECT_EQ(lit(s), 26 * 17);                      // and nothing else
}

TEST(Fillpoly, SameColoursGiveOneSolidBlockEvenPartlyOffCanvas) {
    Session s(40, 30);
    setcolor(GREEN);
    setfillstyle(SOLID_FILL, GREEN);
    const int quad[] = {-10, 10, -10, 40, 15, 40, 15, 10};
    fillpoly(4, quad);
    EXPECT_TRUE(s.all(0, 10, 15, 29, rgb(GREEN)));
    EXPECT_EQ(lit(s), 16 * 20);
}

TEST(Fillpoly, TriangleInteriorStaysInsideItsOutline) {
    Session s(30, 30);
    setcolor(WHITE);
    setfillstyle(SOLID_FILL, RED);
    const int tri[] = {2, 2, 25, 2, 2, 25};
    fillpoly(3, tri);
    EXPECT_EQ(s.pixel(5, 5), rgb(RED));
    EXPECT_EQ(s.pixel(25, 25), kBlack);
    EXPECT_EQ(s.pixel(2, 25), kWhite);
    for (int y = 0; y < 30; ++y)  // no fill right of the hypotenuse
        for (int x = std::max(0, 28 - y); x < 30; ++x) EXPECT_NE(s.pixel(x, y), rgb(RED)) << x << "," << y;
}

TEST(Cleardevice, FillsWithTheBackgroundColour) {
    Session s(10, 10);
    setbkcolor(BLUE);
    cleardevice();
    EXPECT_TRUE(s.all(0, 0, 9, 9, rgb(BLUE)));
}

// A window framebuffer's rows can be longer than the drawing area: clearing
// fills every row's pixels and leaves the padding after them alone.
TEST(Cleardevice, FillsEachRowOfAPaddedBufferAndNotItsPadding) {
    constexpr int w = 5, h = 4, pitch = 8;
    constexpr std::uint32_t pad = 0xABCDEF;
    std::vector<std::uint32_t> pixels(pitch * h, pad);
    gfx::Canvas canvas;
    canvas.attach({pixels.data(), w, h, pitch});
    canvas.clear(0x123456);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < pitch; ++x)
            EXPECT_EQ(pixels[y * pitch + x], x < w ? 0x123456u : pad) << x << "," << y;
}

TEST(Text, FixedFontPaintsExactlyItsMeasuredBox) {
    Session s(200, 100);
    setbkcolor(BLUE);  // the box colour, to tell it from the untouched black
    setcolor(YELLOW);
    settextstyle(SANS_SERIF_FONT, HORIZ_DIR, 6);
    ASSERT_EQ(textwidth("A b"), 3 * headless::fixed_char_width(6));
    ASSERT_EQ(textheight("anything"), headless::fixed_text_height(6));
    outtextxy(10, 20, "A b");
    const int w = 3 * 26, h = 53;
    // Glyph cells: background ring, text colour inside; the space is background.
    EXPECT_TRUE(s.all(11, 21, 10 + 26 - 2, 20 + h - 2, rgb(YELLOW)));
    EXPECT_TRUE(s.all(10, 20, 10, 20 + h - 1, rgb(BLUE)));
    EXPECT_TRUE(s.all(10 + 26, 20, 10 + 52 - 1, 20 + h - 1, rgb(BLUE)));
    EXPECT_TRUE(s.all(10 + 52 + 1, 21, 10 + w - 2, 20 + h - 2, rgb(YELLOW)));
    // Everything outside the box stays as it was.
    int outside = 0;
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 200; ++x)
            if (x < 10 || x >= 10 + w || y < 20 || y >= 20 + h) outside += s.pixel(x, y) != kBlack;
    EXPECT_EQ(outside, 0);
}

// A text box paints its whole box over whatever lies there, lines included:
// the layer adds no rule of its own to what a call draws.
TEST(Text, PaintsItsWholeBoxOverLines) {
    Session s(120, 80);
    setcolor(WHITE);
    line(0, 30, 119, 30);   // through the box
    line(50, 0, 50, 79);
    line(0, 20, 119, 20);   // along its first row
    setbkcolor(BLUE);
    setcolor(YELLOW);
    settextstyle(SANS_SERIF_FONT, HORIZ_DIR, 3);  // 12 x 32 a character
    outtextxy(40, 20, "ab");
    for (int y = 0; y < 80; ++y)
        for (int x = 0; x < 120; ++x) {
            const bool in_box = x >= 40 && x < 64 && y >= 20 && y < 52;
            const bool glyph = in_box && y > 20 && y < 51 && ((x > 40 && x < 51) || (x > 52 && x < 63));
            const bool on_line = y == 30 || x == 50 || y == 20;
            const std::uint32_t want = glyph ? rgb(YELLOW) : in_box ? rgb(BLUE) : on_line ? kWhite : kBlack;
            ASSERT_EQ(s.pixel(x, y), want) << x << "," << y;
        }
}

TEST(Text, RealFontPaintsExactlyItsMeasuredBox) {
    // Yellow on blue never blends to black, so on a black canvas the painted
    // box is exactly the set of non-black pixels.
    Session s(400, 200, {.font = headless::Font::real});
    for (int font : {SANS_SERIF_FONT, SIMPLEX_FONT})
        for (int size = 3; size <= 8; ++size) {
            setbkcolor(BLACK);
            cleardevice();
            settextstyle(font, HORIZ_DIR, size);
            const char* label = "\xCEnapoi";
            const int w = textwidth(label), h = textheight(label);
            ASSERT_GT(w, 0);
            ASSERT_EQ(h, textheight("x"));
            setbkcolor(BLUE);
            setcolor(YELLOW);
            outtextxy(7, 9, label);
            int wrong = 0, glyph = 0;
            for (int y = 0; y < s.height(); ++y)
                for (int x = 0; x < s.width(); ++x) {
                    const bool inside = x >= 7 && x < 7 + w && y >= 9 && y < 9 + h;
                    const std::uint32_t p = s.pixel(x, y);
                    wrong += inside == (p == kBlack);
                    glyph += inside && p != rgb(BLUE);
                }
            EXPECT_EQ(wrong, 0) << font << " size " << size;
            EXPECT_GT(glyph, 0) << font << " size " << size;
        }
}

TEST(Text, FarOffTextAndDrawingWithoutAWindowAreHarmless) {
    {
        Session s(50, 50);
        settextstyle(SIMPLEX_FONT, HORIZ_DIR, 8);
        outtextxy(INT_MAX - 5, INT_MAX - 5, "far away");
        outtextxy(INT_MIN, INT_MIN, "far away");
        outtextxy(-30, 40, "partly");  // clipped at the left and the bottom
        EXPECT_EQ(s.pixel(0, 49), rgb(WHITE));
    }
    Session s(50, 50, {.open_window = false});
    settextstyle(SANS_SERIF_FONT, HORIZ_DIR, 5);
    setcolor(WHITE);
    line(0, 0, 10, 10);
    const int quad[] = {0, 0, 0, 5, 5, 5, 5, 0};
    fillpoly(4, quad);
    cleardevice();
    outtextxy(0, 0, "x");
    EXPECT_EQ(textwidth("xy"), 2 * headless::fixed_char_width(5));  // measuring still works
    EXPECT_FALSE(s.window_open());
}

}  // namespace
