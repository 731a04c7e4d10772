// The library check's solver: no, one, or two and more solutions.
#include <gtest/gtest.h>

#include <cstring>

#include "puzzles/library.h"
#include "puzzles/solver.h"
#include "puzzles_fixture.h"

namespace {

using namespace puzzles_test;
using Grid = int32[10][10];

TEST(Solver, CountsNoOneOrTwoSolutions) {
    reset_game_state();
    citire_fisiere(data_dir());
    const Grid& solved = library.greuv[0];
    Grid puzzle;
    std::memcpy(puzzle, library.greu[0], sizeof puzzle);
    EXPECT_EQ(solver::count_solutions(puzzle), 1) << "a shipped hard puzzle";
    EXPECT_EQ(solver::count_solutions(solved), 1) << "a full grid";

    std::memcpy(puzzle, solved, sizeof puzzle);
    for (auto [r, c] : swappable_rectangle(solved)) puzzle[r][c] = 0;
    EXPECT_EQ(solver::count_solutions(puzzle), 2) << "a rectangle left empty";

    Grid empty = {};
    EXPECT_EQ(solver::count_solutions(empty), 2) << "stops at the second of many";

    std::memcpy(puzzle, library.greu[0], sizeof puzzle);
    int r = 1, c = 1;
    while (puzzle[r][c] != 0) {
        if (++c > 9) c = 1, ++r;
    }
    // An empty cell given the digit of a given in its own row: no solution.
    for (int other = 1; other <= 9; ++other) {
        if (puzzle[r][other] != 0) {
            puzzle[r][c] = puzzle[r][other];
            break;
        }
    }
    EXPECT_EQ(solver::count_solutions(puzzle), 0) << "clashing givens";
}

}  // namespace
