// The road of one game in the real window, from the name to the winner.
// The name, the title, a new game of a level, the board solved by keys, the
// winner screen, back to the title, ESC. The known library tells where each
// digit goes.
#include <gtest/gtest.h>

#include "fixture.h"
#include "player.h"

namespace e2e {
namespace {

using RoadTest = ScreenTest<>;

// The short save form with one puzzle of `level` dealt, at index `p`.
std::string short_form(int level, int p) {
    std::string text = "0\n";
    for (int k = 1; k <= 3; ++k) {
        for (int i = 0; i < 10; ++i) text += (k == level && i == p ? "1 " : "0 ");
        text += k == level ? "1\n" : "0\n";
    }
    return text;
}

TEST_P(RoadTest, FromTheNameToTheWinnerAndBackToTheTitle) {
    dir().write_known_library();
    const std::string name = "Ana Pop";
    Game game(screen(), dir(), name);
    ASSERT_TRUE(game.window()) << "no window was mapped; the game wrote: " << game.process().out()
                               << game.process().err();
    EXPECT_EQ(screen().title(*game.window()), "Talvenorix");
    const Layout& at = game.layout();

    ASSERT_TRUE(game.shows_only(at.title_screen())) << game.trouble();
    if (at_size(1024)) shot("title.png");

    const int level = 2;
    ASSERT_TRUE(game.deal(level)) << game.trouble();
    const auto board = game.board();
    ASSERT_TRUE(board) << game.trouble();
    const Grid M = known_puzzle(level), V = known_solution();
    EXPECT_EQ(board_mismatch(*board, at, M, dealt_colors(M)), "");

    // Every digit but the last: the player's digits show white, the cursor
    // stands on the last empty cell.
    const auto keys = solving_keys(M, V);
    ASSERT_GE(keys.size(), 2u);
    for (std::size_t k = 0; k + 1 < keys.size(); ++k) game.press(keys[k].c_str());
    Grid almost = M, colors = dealt_colors(M);
    for (int r = 1; r <= 9; ++r) {
        for (int c = 1; c <= 9; ++c) {
            if (M[r][c] == 0 && !(r == 5 && c == 5)) almost[r][c] = V[r][c];
        }
    }
    ASSERT_EQ(keys.back(), std::to_string(V[5][5])) << "the known puzzles end their road on (5, 5)";
    std::string mismatch;
    EXPECT_TRUE(eventually([&] {
        mismatch = board_mismatch(screen().grab(), at, almost, colors);
        return mismatch.empty();
    })) << mismatch;

    game.press(keys.back().c_str());
    // Its texts yellow in the rows the screen puts them in, nothing else.
    ASSERT_TRUE(game.winner(name + "!")) << "after the last digit: " << game.trouble();

    // The short form is written while the winner screen shows.
    const std::string saved = read_file(dir().file("salvare.in"));
    const auto save = parse_save(saved);
    ASSERT_TRUE(save) << saved;
    EXPECT_FALSE(save->board);
    int p = 0;
    while (p < 9 && save->history[level - 1][p] != 1) ++p;
    EXPECT_EQ(saved, short_form(level, p));

    ASSERT_TRUE(game.click(at.back())) << game.trouble();
    EXPECT_TRUE(game.shows_only(at.title_screen())) << game.trouble();

    EXPECT_EQ(game.escape(), 0);
    EXPECT_EQ(read_file(dir().file("salvare.in")), saved);
}

INSTANTIATE_TEST_SUITE_P(Screens, RoadTest, screen_sizes, size_name);

}  // namespace
}  // namespace e2e
