// A board left in one run is resumed in the next and finished.
// The board comes from the real library, is left with its "Înapoi", the game
// quits and starts again, "Joc anterior" brings the board back.
#include <gtest/gtest.h>

#include "fixture.h"
#include "player.h"

namespace e2e {
namespace {

using ResumeTest = ScreenTest<>;

int wrong_cells(const Grid& M, const Grid& V) {
    int n = 0;
    for (int r = 1; r <= 9; ++r) {
        for (int c = 1; c <= 9; ++c) n += M[r][c] != V[r][c];
    }
    return n;
}

TEST_P(ResumeTest, LeftBoardComesBackInTheNextRunAndCanBeFinished) {
    dir().copy_real_library();
    const std::string file = dir().file("salvare.in");
    std::string stored;
    std::optional<Save> save;
    std::optional<Image> first;

    {
        Game game(screen(), dir(), "Ion");
        ASSERT_TRUE(game.window()) << game.process().out() << game.process().err();
        ASSERT_TRUE(game.deal(1)) << game.trouble();
        first = game.board();
        ASSERT_TRUE(first) << game.trouble();
        if (at_size(1024)) shot("board.png");  // a real easy puzzle, for the README
        ASSERT_TRUE(game.click(game.layout().back())) << game.trouble();
        ASSERT_TRUE(game.shows_only(game.layout().title_screen())) << game.trouble();

        // The board form, holding one of the ten easy puzzles as dealt.
        stored = read_file(file);
        save = parse_save(stored);
        ASSERT_TRUE(save && save->board) << stored;
        const auto puzzles = read_level_file(dir().file("usor.in"));
        const auto solutions = read_solution_file(dir().file("usorv.in"));
        int p = 0;
        while (p < 10 && !(puzzles[p] == save->M && solutions[p] == save->V)) ++p;
        ASSERT_LT(p, 10) << "the stored board is none of the easy puzzles";
        EXPECT_EQ(save->copie, save->M);
        EXPECT_EQ(save->colors, dealt_colors(save->M));
        EXPECT_EQ(save->nr, wrong_cells(save->M, save->V));
        EXPECT_EQ(save->nr, numbers_of(read_file(dir().file("usor.in")))[static_cast<std::size_t>(p) * 82]);
        EXPECT_EQ(save->t, 1);
        EXPECT_GE(save->timp, 0);
        std::array<int, 11> easy{};
        easy[static_cast<std::size_t>(p)] = 1;
        easy[10] = 1;
        EXPECT_EQ(save->history[0], easy);
        EXPECT_EQ(board_mismatch(*first, game.layout(), save->M, save->colors), "");

        // The quit stores the same board again.
        EXPECT_EQ(game.escape(), 0);
        EXPECT_EQ(read_file(file), stored);
    }

    Game game(screen(), dir(), "Ion");
    ASSERT_TRUE(game.window());
    const Layout& at = game.layout();
    ASSERT_TRUE(game.shows_only(at.title_screen())) << game.trouble();
    ASSERT_TRUE(game.click(at.start_joc())) << game.trouble();
    ASSERT_TRUE(game.shows_only(at.choice_screen())) << game.trouble();
    ASSERT_TRUE(game.click(at.joc_anterior())) << game.trouble();
    const auto again = game.board();
    ASSERT_TRUE(again) << game.trouble();
    EXPECT_EQ(board_mismatch(*again, at, save->M, save->colors), "");
    EXPECT_TRUE(*again == *first) << "the resumed board is not drawn as it was dealt";

    for (const std::string& key : solving_keys(save->M, save->V)) game.press(key.c_str());
    ASSERT_TRUE(game.winner("Ion!")) << "after the last digit: " << game.trouble();
    EXPECT_EQ(game.escape(), 0);
    const auto after = parse_save(read_file(file));
    ASSERT_TRUE(after);
    EXPECT_FALSE(after->board);
    EXPECT_EQ(after->history, save->history);
}

INSTANTIATE_TEST_SUITE_P(Screens, ResumeTest, screen_sizes, size_name);

}  // namespace
}  // namespace e2e
