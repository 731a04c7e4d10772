// The board's layout arithmetic and the highlight quads, without a display.
#include <gtest/gtest.h>

#include <array>

#include "board/geometry.h"
#include "board/quad.h"

namespace {

// "Înapoi" in the test font at size 6: six characters of 26 x 53.
constexpr int32 back_w = 6 * 26, back_h = 53;

// Checks the layout arithmetic against written-down numbers, without a screen or global state.
// board_geometry turns the screen and button sizes into positions, the board side d and the cell
// side l. The digit and quad tests take the first screen's results (218, 102, 589, 66) as their
// input.
TEST(BoardGeometry, LaysOutTheTwoReferenceScreens) {
    struct Case {
        int32 maxx, maxy;
        BoardGeometry want;
    };
    const Case cases[] = {
        {1026, 793, {40, 701, 40 + back_w, 701 + back_h, 218, 102, 589, 66}},
        {1024, 768, {40, 676, 40 + back_w, 676 + back_h, 230, 102, 564, 63}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.maxx << "x" << c.maxy);
        const BoardGeometry g = board_geometry(c.maxx, c.maxy, back_w, back_h);
        EXPECT_EQ(g.dax, c.want.dax);
        EXPECT_EQ(g.day, c.want.day);
        EXPECT_EQ(g.dix, c.want.dix);
        EXPECT_EQ(g.diy, c.want.diy);
        EXPECT_EQ(g.dsx, c.want.dsx);
        EXPECT_EQ(g.dsy, c.want.dsy);
        EXPECT_EQ(g.d, c.want.d);
        EXPECT_EQ(g.l, c.want.l);
    }
}

TEST(BoardGeometry, LeftMarginMultipliesBeforeDividing) {
    // The values fit maxx * 10 / 255: 10450 / 255 gives 40 and 10460 / 255 gives 41. Dividing
    // first would give 40 for all five widths.
    const std::array<std::array<int32, 2>, 5> cases{{
        {1020, 40}, {1033, 40}, {1045, 40}, {1046, 41}, {1047, 41},
    }};
    for (const auto& [maxx, dax] : cases) {
        EXPECT_EQ(board_geometry(maxx, 793, back_w, back_h).dax, dax) << "maxx " << maxx;
    }
}

TEST(BoardGeometry, DigitOriginCentresATwoInItsCell) {
    // The digit style of the test font: 24 x 47 per character.
    const TextOrigin first = digit_origin(218, 102, 66, 24, 47, 1, 1);
    // The spare space is halved and rounded down: 218 + (66 - 24) / 2 = 239 and 102 + (66 - 47) /
    // 2 = 111.
    EXPECT_EQ(first.x, 239);
    EXPECT_EQ(first.y, 111);
    const TextOrigin last = digit_origin(218, 102, 66, 24, 47, 9, 9);
    EXPECT_EQ(last.x, 239 + 8 * 66);
    EXPECT_EQ(last.y, 111 + 8 * 66);
}

TEST(CellQuad, TrimsTheEdgeCellsToTheBorder) {
    struct Case {
        int32 i, j;
        std::array<int32, 8> poly;
    };
    // Corners run top left, bottom left, bottom right, top right. Inner edges keep 4 pixels from a
    // line's centre: 218 + 4 * 66 + 4 = 486. Edges at the border keep 1: since 9 * 66 = 594
    // exceeds d, the last column ends at 218 + 589 - 1 = 806.
    const Case cases[] = {
        {5, 5, {486, 370, 486, 428, 544, 428, 544, 370}},
        {1, 1, {219, 103, 219, 164, 280, 164, 280, 103}},
        {9, 9, {750, 634, 750, 690, 806, 690, 806, 634}},
        {9, 1, {750, 103, 750, 164, 806, 164, 806, 103}},
        {1, 9, {219, 634, 219, 690, 280, 690, 280, 634}},
    };
    for (const Case& c : cases) {
        std::array<int32, 8> poly{};
        cell_quad(218, 102, 66, 589, c.i, c.j, poly.data());
        EXPECT_EQ(poly, c.poly) << "cell (" << c.i << ", " << c.j << ")";
    }
}

}  // namespace
