// Generation of the three levels with qqwing, from rand() seeded by the caller.
#include "level_maker.h"

#include <algorithm>
#include <cstdlib>

namespace tool {

const LevelRecipe recipes[3] = {
    {"Usor", Rating::singles, 38},
    {"Mediu", Rating::techniques, 30},
    {"Greu", Rating::guessing, 0},
};

namespace {

// Gives back symmetric pairs of solution digits, keeping the rating, until the
// puzzle has `min_givens` givens or no pair keeps it. More givens make a
// puzzle gentler to look at without changing the steps it needs.
void add_givens(Puzzle& puzzle, const LevelRecipe& recipe) {
    std::vector<int> cells;
    for (int k = 0; k <= 40; ++k) {
        if (puzzle.cells[static_cast<std::size_t>(k)] == 0) cells.push_back(k);
    }
    for (std::size_t n = cells.size(); n > 1; --n) {  // shuffle with rand()
        std::size_t pick = static_cast<std::size_t>(std::rand()) % n;
        std::swap(cells[n - 1], cells[pick]);
    }
    for (int k : cells) {
        if (givens(puzzle.cells) >= recipe.min_givens) return;
        Cells trial = puzzle.cells;
        auto a = static_cast<std::size_t>(k), b = static_cast<std::size_t>(80 - k);
        trial[a] = puzzle.solution[a];
        trial[b] = puzzle.solution[b];
        if (rate(trial) == recipe.rating) puzzle.cells = trial;
    }
}

}  // namespace

Level make_level(const LevelRecipe& recipe, std::vector<Cells>& taken) {
    Level level;
    for (Puzzle& puzzle : level) {
        for (;;) {
            Cells cells = generate();
            if (!unique(cells) || rate(cells) != recipe.rating) continue;
            if (std::find(taken.begin(), taken.end(), cells) != taken.end()) continue;
            puzzle.cells = cells;
            puzzle.solution = solve(cells);
            add_givens(puzzle, recipe);
            taken.push_back(cells);
            break;
        }
    }
    return level;
}

Puzzle puzzle_of(const Library& lib, int k, int p) {
    const int32 (*grids[3])[10][10] = {lib.usor, lib.mediu, lib.greu};
    const int32 (*solutions[3])[10][10] = {lib.usorv, lib.mediuv, lib.greuv};
    Puzzle puzzle{};
    for (int r = 1; r <= 9; ++r) {
        for (int c = 1; c <= 9; ++c) {
            auto cell = static_cast<std::size_t>((r - 1) * 9 + (c - 1));
            puzzle.cells[cell] = grids[k][p][r][c];
            puzzle.solution[cell] = solutions[k][p][r][c];
        }
    }
    return puzzle;
}

}  // namespace tool
