// The board screen as first drawn, and the highlight as the cursor moves.
#include <gtest/gtest.h>

#include "board/board.h"
#include "board_fixture.h"
#include "screen_fixture.h"

namespace {

using namespace fixture;

// Runs joc on a headless screen and compares pixels with the expected lines, border, button,
// digits and highlight. Each test sets up the board first, then queues steps on the session; they
// run inside joc, as the play loop waits for input. A final ESC makes joc return 0. The session is
// constructed with the fixture object, before SetUp resets the game state and gives layout the
// same screen size.
class BoardDrawing : public testing::Test {
protected:
    void SetUp() override {
        reset_game_state();
        layout.maxx = screen_w;
        layout.maxy = screen_h;
    }
    // Draws the screen, runs `check` while the play loop first waits, then ESC.
    void on_first_wait(std::function<void()> check) {
        // The check is queued ahead of ESC, so it sees the screen while play is still on.
        s.check(std::move(check)).key(27);
        EXPECT_EQ(joc(), 0);
    }
    headless::Session s{screen_w, screen_h};
};

TEST_F(BoardDrawing, LinesAreSevenPixelBandsAndBlockLinesCoverGridLines) {
    set_up(solution, puzzle);
    on_first_wait([&] {
        EXPECT_EQ(layout.dsx, dsx);
        EXPECT_EQ(layout.dsy, dsy);
        EXPECT_EQ(layout.l, l);
        for (int32 k = 1; k <= 8; ++k) {
            SCOPED_TRACE(testing::Message() << "line k = " << k);
            const std::uint32_t colour = k % 3 == 0 ? block : grid;
            const int32 at_x = dsx + k * l, at_y = dsy + k * l;
            // Across row 1 / column 1, clear of every crossing line.
            EXPECT_TRUE(s.all(at_x - 3, dsy + 1, at_x + 3, dsy + l - 4, colour));
            EXPECT_TRUE(s.all(at_x - 4, dsy + 1, at_x - 4, dsy + l - 4, black));
            EXPECT_TRUE(s.all(at_x + 4, dsy + 1, at_x + 4, dsy + l - 4, black));
            EXPECT_TRUE(s.all(dsx + 1, at_y - 3, dsx + l - 4, at_y + 3, colour));
            EXPECT_TRUE(s.all(dsx + 1, at_y - 4, dsx + l - 4, at_y - 4, black));
            EXPECT_TRUE(s.all(dsx + 1, at_y + 4, dsx + l - 4, at_y + 4, black));
            // Grid bands painted after the block bands would leave grid-coloured squares at the
            // crossings.
            if (colour == block) {  // whole length, over every grid line crossing it
                EXPECT_TRUE(s.all(at_x - 3, dsy, at_x + 3, dsy + d, block));
                EXPECT_TRUE(s.all(dsx, at_y - 3, dsx + d, at_y + 3, block));
            }
        }
    });
}

TEST_F(BoardDrawing, BorderIsElevenPixelsRoundTheBoard) {
    set_up(solution, puzzle);
    on_first_wait([&] {
        EXPECT_TRUE(s.all(dsx - 10, dsy - 10, dsx + d + 10, dsy, block));          // top
        EXPECT_TRUE(s.all(dsx - 10, dsy + d, dsx + d + 10, dsy + d + 10, block));  // bottom
        EXPECT_TRUE(s.all(dsx - 10, dsy, dsx, dsy + d, block));                    // left
        EXPECT_TRUE(s.all(dsx + d, dsy, dsx + d + 10, dsy + d, block));            // right
        // Nothing beyond: the horizontal strokes stop 10 pixels past the sides.
        EXPECT_TRUE(s.all(dsx - 11, dsy - 11, dsx - 11, dsy + d + 10, black));
        EXPECT_TRUE(s.all(dsx + d + 11, dsy - 11, dsx + d + 11, dsy + d + 11, black));
        EXPECT_TRUE(s.all(dsx - 11, dsy - 11, dsx + d + 11, dsy - 11, black));
        EXPECT_TRUE(s.all(dsx + 100, dsy + d + 11, dsx + d + 11, dsy + d + 11, black));
        // Column dsx still belongs to the border, which makes eleven columns from dsx - 10 to dsx;
        // dsx + 1 is the first black one.
        EXPECT_TRUE(s.all(dsx + 1, dsy + 1, dsx + 1, dsy + l - 4, black));
    });
}

TEST_F(BoardDrawing, BackButtonIsYellowAtTheBottomLeft) {
    set_up(solution, puzzle);
    on_first_wait([&] {
        EXPECT_EQ(layout.dax, 40);
        EXPECT_EQ(layout.day, 701);
        EXPECT_EQ(layout.dix, 40 + 6 * 26);
        EXPECT_EQ(layout.diy, 701 + 53);
        // The first character's box spans x 40 to 65 and y 701 to 753, and its ink stays one pixel
        // inside that.
        EXPECT_TRUE(s.all(41, 702, 64, 752, yellow));  // the glyph of "Î"
        EXPECT_TRUE(s.all(40, 701, 65, 701, black));   // its box, on black
    });
}

TEST_F(BoardDrawing, GivenDigitsAreYellowTypedOnesWhiteAndEmptyCellsBlank) {
    // Row 1: a given 5 in column 1, a player's 4 in column 3, column 4 empty.
    set_up(solution, puzzle,
           "534.7....\n"
           "6..195...\n"
           ".98....6.\n"
           "8...6...3\n"
           "4..8.3..1\n"
           "7...2...6\n"
           ".6....28.\n"
           "...419..5\n"
           "....8..79\n");
    on_first_wait([&] {
        EXPECT_TRUE(cell_shows(s, 1, 1, black, true, yellow));
        // cell_shows takes the column before the row, unlike the arrays: this is M[1][3]. It is
        // white because copie holds 0 there while M holds 4.
        EXPECT_TRUE(cell_shows(s, 3, 1, black, true, white));
        EXPECT_TRUE(cell_shows(s, 4, 1, black));
        EXPECT_TRUE(cell_shows(s, 9, 9, black, true, yellow));
        EXPECT_TRUE(cell_shows(s, 5, 5, green));  // the cursor starts on the empty centre
    });
}

TEST_F(BoardDrawing, HighlightFillsTheCellAndNeverALine) {
    // Empty corners and centre, so each quad shows whole.
    const char* sparse =
        ".........\n"
        "...1.....\n"
        ".........\n"
        "......2..\n"
        ".........\n"
        "..3......\n"
        ".........\n"
        ".....4...\n"
        ".........\n";
    set_up(solution, sparse);
    auto on = [&](int32 i, int32 j) {
        // i and j are captured by value because the returned check runs later, inside joc, when
        // the parameters of `on` are gone.
        return [&, i, j] {
            EXPECT_EQ(layout.i, i);
            EXPECT_EQ(layout.j, j);
            EXPECT_TRUE(cell_shows(s, i, j, green));
            EXPECT_TRUE(quad_spares_lines(s, i, j));
        };
    };
    auto left = [&](int32 i, int32 j) {
        return [&, i, j] {
            EXPECT_TRUE(cell_shows(s, i, j, black));
            EXPECT_TRUE(quad_spares_lines(s, i, j));
        };
    };
    s.check(on(5, 5));
    // 72 is up and 75 is left, so four pairs take the cursor from (5, 5) to (1, 1).
    for (int n = 0; n < 4; ++n) s.arrow(72).arrow(75);
    s.check(on(1, 1)).check(left(5, 5));
    s.arrow(72).arrow(75).check(on(1, 1));  // the frame stops it
    for (int n = 0; n < 8; ++n) s.arrow(77);
    s.check(on(9, 1)).check(left(1, 1));
    s.arrow(77).arrow(72).check(on(9, 1));
    for (int n = 0; n < 8; ++n) s.arrow(80);
    s.check(on(9, 9)).check(left(9, 1));
    s.arrow(80).arrow(77).check(on(9, 9));
    s.key(27);
    EXPECT_EQ(joc(), 0);
    // A finished script shows that the queued checks all ran and joc did not return early.
    EXPECT_TRUE(s.script_done());
}

}  // namespace
