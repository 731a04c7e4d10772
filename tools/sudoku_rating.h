// Puzzles as qqwing sees them (81 cells, row by row, 0 empty): generation,
// uniqueness and the rating of how a player solves them.
#pragma once

#include <array>
#include <string>

namespace tool {

using Cells = std::array<int, 81>;

// The three levels and what each promises the player.
enum class Rating {
    singles,      // "Usor": naked singles alone solve it
    hidden,       // hidden singles needed (between the levels; not shipped)
    techniques,   // "Mediu": pairs or box-line reductions needed, never a guess
    guessing,     // "Greu": no chain of those steps solves it, a guess is needed
    unsolvable,
};

const char* rating_name(Rating rating);

// How the qqwing solver gets through the puzzle.
Rating rate(const Cells& puzzle);
// True when the puzzle has exactly one solution.
bool unique(const Cells& puzzle);
// The solution of a puzzle with one solution.
Cells solve(const Cells& puzzle);
// A new minimal puzzle with 180-degree symmetric givens, from qqwing's
// generator (which draws from rand()).
Cells generate();

int givens(const Cells& puzzle);

}  // namespace tool
