// A library with a wrong solution digit is refused before any window opens.
// The game ends with exit code 1 and one line naming the file and the puzzle.
#include <gtest/gtest.h>

#include "fixture.h"
#include "player.h"

namespace e2e {
namespace {

using BrokenLibraryTest = ScreenTest<>;

TEST_P(BrokenLibraryTest, IsRefusedBeforeAnyWindowOpens) {
    dir().copy_real_library();
    // Puzzle 4 of "mediuv.in": a digit of a cell the player fills in is
    // changed, so only the solution is wrong (a digit twice in its row).
    auto puzzles = read_level_file(dir().file("mediu.in"));
    auto solutions = read_solution_file(dir().file("mediuv.in"));
    int r = 1, c = 1;
    while (puzzles[3][r][c] != 0) {
        if (++c > 9) c = 1, ++r;
    }
    ASSERT_LE(r, 9);
    solutions[3][r][c] = solutions[3][r][c] % 9 + 1;
    ASSERT_TRUE(write_file(dir().file("mediuv.in"), solution_file_text(solutions)));

    screen().watch_maps();
    Process game(game_spawn(screen(), dir()));
    ASSERT_TRUE(game.started());
    game.write_input("Ana\n");
    game.close_input();
    EXPECT_EQ(game.exit_code(5s), 1);

    const std::string said = "Scrieti-va numele si apasati ENTER:\nSe incarca...\n";
    const std::string& out = game.out();
    ASSERT_EQ(out.substr(0, said.size()), said);
    const std::string line = out.substr(said.size());
    EXPECT_EQ(line.rfind("mediuv.in, puzzle 4: ", 0), 0u) << line;
    EXPECT_EQ(std::count(line.begin(), line.end(), '\n'), 1) << line;
    EXPECT_EQ(line.back(), '\n');
    EXPECT_EQ(game.err(), "");
    EXPECT_FALSE(screen().saw_map()) << "a window was mapped";
}

INSTANTIATE_TEST_SUITE_P(Screens, BrokenLibraryTest, screen_sizes, size_name);

}  // namespace
}  // namespace e2e
