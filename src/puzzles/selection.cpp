// Deals a new puzzle of a level into the board, drawing from the puzzles of
// that level not dealt since its history was last cleared.
#include "puzzles/selection.h"

#include "puzzles/dealer_random.h"

namespace {

using Grid = int32[10][10];

// The library arrays and the history of one level.
struct LevelParts {
    Grid* puzzles;
    Grid* solutions;
    int32* counts;
    int32* flags;
    int32* counter;
};

LevelParts level_parts(int32 level) {
    switch (level) {
    case 1: return {library.usor, library.usorv, library.nru, history.u, &history.vu};
    case 2: return {library.mediu, library.mediuv, library.nrm, history.m, &history.vm};
    default: return {library.greu, library.greuv, library.nrg, history.g, &history.vg};
    }
}

void clear_history(const LevelParts& level) {
    for (int k = 0; k < 10; ++k) level.flags[k] = 0;
    *level.counter = 0;
}

bool has_free_puzzle(const LevelParts& level) {
    for (int k = 0; k < 10; ++k) {
        if (level.flags[k] != 1) return true;
    }
    return false;
}

}  // namespace

void joc_nou(int32 level) {
    if (level < 1 || level > 3) return;
    LevelParts parts = level_parts(level);
    board.t = level;

    // Only an edited history can leave no puzzle free; the draw below would
    // never end on it.
    if (!has_free_puzzle(parts)) clear_history(parts);
    int32 p = dealer::random_index();
    while (parts.flags[p] == 1) p = dealer::random_index();

    parts.flags[p] = 1;
    board.nr = parts.counts[p];
    *parts.counter += 1;
    if (*parts.counter == 10) clear_history(parts);

    for (int r = 1; r <= 9; ++r) {
        for (int c = 1; c <= 9; ++c) {
            board.V[r][c] = parts.solutions[p][r][c];
            board.M[r][c] = parts.puzzles[p][r][c];
            board.copie[r][c] = board.M[r][c];
            board.colors[r][c] = board.M[r][c] > 0 ? given_cell : player_cell;
        }
    }
    board.dealt_or_read = true;
}
