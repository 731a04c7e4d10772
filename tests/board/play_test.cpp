// The play loop: digits and erasures, the count of wrong cells, the ways out
// and the play time they add.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "board/board.h"
#include "board/play.h"
#include "board_fixture.h"
#include "screen_fixture.h"

namespace {

using namespace fixture;

// The fixture puzzle with cell (5, 5), whose solution digit is 5, set to `c`.
std::string with_centre(std::string_view rows, char c) {
    std::string text(rows);
    text[4 * 10 + 4] = c;
    return text;
}

constexpr int32 esc = 27;
// A point inside "Înapoi" and one far from it.
constexpr int32 on_back_x = 41, on_back_y = 702, off_x = 500, off_y = 20;

class Play : public testing::Test {
protected:
    void SetUp() override {
        reset_game_state();
        layout.maxx = screen_w;
        layout.maxy = screen_h;
    }
};

TEST_F(Play, KeysOnTheCursorCellKeepCountingWrongCells) {
    struct Case {
        const char* what;
        char shown;  // content of the cursor's cell (solution 5), '.' empty
        bool given;
        char key;
        int32 cell_after;
        int32 nr_change;
    };
    const Case cases[] = {
        {"empty, right digit", '.', false, '5', 5, -1},
        {"empty, wrong digit", '.', false, '3', 3, 0},
        {"wrong, right digit", '3', false, '5', 5, -1},
        {"wrong, other wrong digit", '3', false, '4', 4, 0},
        {"right, wrong digit", '5', false, '3', 3, +1},
        {"wrong, same digit", '3', false, '3', 3, 0},
        {"right, same digit", '5', false, '5', 5, 0},
        {"right, erased", '5', false, '0', 0, +1},
        {"wrong, erased", '3', false, '0', 0, 0},
        {"empty, erased", '.', false, '0', 0, 0},
        {"given, digit", '5', true, '3', 5, 0},
        {"given, erased", '5', true, '0', 5, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        headless::Session s(screen_w, screen_h);
        const std::string shown = with_centre(puzzle, c.shown);
        set_up(solution, c.given ? shown : std::string(puzzle), shown);
        const int32 nr_before = board.nr;
        s.key(c.key).key(esc);
        EXPECT_EQ(joc(), 0);
        EXPECT_EQ(board.M[5][5], c.cell_after);
        EXPECT_EQ(board.nr, nr_before + c.nr_change);
        if (c.cell_after == 0) {
            EXPECT_TRUE(cell_shows(s, 5, 5, green));
        }
    }
}

TEST_F(Play, TypingTheDigitACellHoldsDrawsNothing) {
    // A resumed board keeps its stored colours: a player's 3 shown yellow
    // would turn white if the refused key redrew it.
    headless::Session s(screen_w, screen_h);
    set_up(solution, puzzle, with_centre(puzzle, '3'));
    board.colors[5][5] = YELLOW;
    s.key('3').check([&] { EXPECT_TRUE(cell_shows(s, 5, 5, green, true, yellow)); }).key(esc);
    EXPECT_EQ(joc(), 0);
}

TEST_F(Play, OnlyAnAcceptedDigitCanSolveTheBoard) {
    // Every cell right on entry: nr is 0, but the board is not solved yet.
    headless::Session s(screen_w, screen_h);
    set_up(solution, puzzle, solution);
    ASSERT_EQ(board.nr, 0);
    s.key('5').check([&] { EXPECT_EQ(board.nr, 0); });         // same digit: refused
    s.key('0').check([&] { EXPECT_EQ(board.nr, 1); });         // erasing never ends it
    s.key('5');
    EXPECT_EQ(joc(), 1);
    EXPECT_TRUE(s.script_done());
}

TEST_F(Play, TheLastRightDigitWinsAtOnce) {
    headless::Session s(screen_w, screen_h);
    set_up(solution, puzzle, with_centre(solution, '.'));
    ASSERT_EQ(board.nr, 1);
    s.keys("35").key(esc);
    EXPECT_EQ(joc(), 1);
    EXPECT_EQ(board.nr, 0);
    EXPECT_EQ(rows_of(board.M), solution);
    EXPECT_TRUE(cell_shows(s, 5, 5, green, true, white));
    EXPECT_EQ(s.delayed_ms(), 0);
    EXPECT_FALSE(s.script_done());  // the ESC after it was never read
}

TEST_F(Play, LeavingAddsTheStaysWholeSecondsToPlayTime) {
    struct Case {
        const char* what;
        int32 timp_before;
        std::function<void(headless::Session&)> script;
        int32 result, timp_after;
    };
    const Case cases[] = {
        {"ESC", 100, [](headless::Session& s) { s.seconds(7).key(esc); }, 0, 107},
        {"back button", 100,
         [](headless::Session& s) { s.seconds(7).move(on_back_x, on_back_y).press(); }, 2, 107},
        {"clock set back", 100, [](headless::Session& s) { s.seconds(-5).key(esc); }, 0, 100},
        {"timp at its limit", 2147483640, [](headless::Session& s) { s.seconds(100).key(esc); },
         0, 2147483647},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        headless::Session s(screen_w, screen_h);
        set_up(solution, puzzle);
        board.timp = c.timp_before;
        c.script(s);
        EXPECT_EQ(joc(), c.result);
        EXPECT_EQ(board.timp, c.timp_after);
        EXPECT_EQ(rows_of(board.M), std::string(puzzle));
    }
}

TEST_F(Play, BackButtonStaysGreenWhenClicked) {
    headless::Session s(screen_w, screen_h);
    set_up(solution, puzzle);
    s.move(on_back_x, on_back_y).press();
    EXPECT_EQ(joc(), 2);
    EXPECT_TRUE(s.all(41, 702, 64, 752, green));
}

TEST_F(Play, KeysWaitWhileThePointerRestsOnTheButton) {
    headless::Session s(screen_w, screen_h);
    set_up(solution, puzzle);
    s.move(on_back_x, on_back_y).key('5').key(esc);
    s.check([&] {
        EXPECT_EQ(board.M[5][5], 0);
        EXPECT_TRUE(s.all(41, 702, 64, 752, green));
    });
    s.move(off_x, off_y);
    EXPECT_EQ(joc(), 0);  // '5' first, then ESC, once the pointer left
    EXPECT_EQ(board.M[5][5], 5);
    EXPECT_TRUE(s.all(41, 702, 64, 752, yellow));
}

TEST_F(Play, AClickBeforeTheWaitingKeysLeavesThemQueued) {
    headless::Session s(screen_w, screen_h);
    set_up(solution, puzzle);
    s.move(on_back_x, on_back_y).key('5').press();
    EXPECT_EQ(joc(), 2);
    EXPECT_EQ(board.M[5][5], 0);
    EXPECT_NE(kbhit(), 0);
    EXPECT_EQ(getch(), '5');
}

TEST_F(Play, LettersAloneAreIgnoredKeys) {
    headless::Session s(screen_w, screen_h);
    set_up(solution, puzzle);
    s.keys("HKMP").key(esc);
    EXPECT_EQ(joc(), 0);
    EXPECT_EQ(layout.i, 5);
    EXPECT_EQ(layout.j, 5);
    EXPECT_TRUE(cell_shows(s, 5, 5, green));
    EXPECT_TRUE(cell_shows(s, 5, 4, black, true, yellow));  // the given 6 above
    EXPECT_EQ(s.delayed_ms(), 4 * 10);  // the pause after each ignored key
}

TEST_F(Play, ArrowsAfterTheButtonDrawDigitsWhereTheFirstPassDid) {
    // (5, 5) holds a player's 5, (6, 5) a given 3; resting on the button
    // leaves its own text style set.
    headless::Session s(screen_w, screen_h);
    set_up(solution, puzzle, with_centre(puzzle, '5'));
    s.move(on_back_x, on_back_y).check([&] {
        EXPECT_TRUE(s.all(41, 702, 64, 752, green));
        EXPECT_TRUE(s.all(40, 701, 195, 701, black));  // on a black box, after a green one
    });
    s.move(off_x, off_y).arrow(77);
    s.check([&] {
        EXPECT_TRUE(cell_shows(s, 5, 5, black, true, white));
        EXPECT_TRUE(cell_shows(s, 6, 5, green, true, yellow));
    });
    s.move(on_back_x, on_back_y).move(off_x, off_y).key('7');
    s.check([&] { EXPECT_TRUE(cell_shows(s, 6, 5, green, true, yellow)); });  // given: refused
    s.arrow(75).move(on_back_x, on_back_y).move(off_x, off_y).key('4');
    s.check([&] { EXPECT_TRUE(cell_shows(s, 5, 5, green, true, white)); });
    s.key(esc);
    EXPECT_EQ(joc(), 0);
    EXPECT_EQ(board.M[5][5], 4);
}

}  // namespace
