// Makes the ten puzzles of one level and reads them back from a loaded library.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "state/state.h"
#include "sudoku_rating.h"

namespace tool {

struct Puzzle {
    Cells cells;
    Cells solution;
};

using Level = std::array<Puzzle, 10>;

// What each level of the game is made of.
struct LevelRecipe {
    const char* name;
    Rating rating;    // the rating every puzzle of the level has
    int min_givens;   // givens added back (as symmetric pairs) up to this many
};

extern const LevelRecipe recipes[3];

// Ten puzzles with the recipe's rating and one solution each, none of them in
// `taken` (which receives them).
Level make_level(const LevelRecipe& recipe, std::vector<Cells>& taken);

// Puzzle `p` of level `k` (0 easy) of a loaded library.
Puzzle puzzle_of(const Library& lib, int k, int p);

}  // namespace tool
