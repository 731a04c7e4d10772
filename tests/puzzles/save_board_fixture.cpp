// The board and history that the save tests store and read back.
#include <gtest/gtest.h>

#include <cstring>

#include "puzzles_fixture.h"
#include "save_board_fixture.h"

namespace puzzles_test {

namespace {

const char* const puzzle[9] = {
    "53..7....", "6..195...", ".98....6.", "8...6...3", "4..8.3..1",
    "7...2...6", ".6....28.", "...419..5", "....8..79",
};
// Against puzzle, row 1 gains a right 4 and a wrong 9 (the solution has 6 there), and row 9 gains
// a right 3.
const char* const played[9] = {
    "53497....", "6..195...", ".98....6.", "8...6...3", "4..8.3..1",
    "7...2...6", ".6....28.", "...419..5", "3...8..79",
};
const char* const solution[9] = {
    "534678912", "672195348", "198342567", "859761423", "426853791",
    "713924856", "961537284", "287419635", "345286179",
};

// nr is counted rather than typed in: it is the number of cells where M differs from V, empty ones
// included. Here 48 cells are empty and one is wrong, so it comes to 49. The frame of M stays 0 in
// this copy, unlike the -1 in a running game.
Board expected_board() {
    Board b{};
    fill(b.copie, puzzle);
    fill(b.M, played);
    fill(b.V, solution);
    b.nr = 0;
    for (int r = 1; r <= 9; ++r) {
        for (int c = 1; c <= 9; ++c) {
            // 14 marks a given digit. 15 goes to the other cells, whether typed in or still empty.
            b.colors[r][c] = b.copie[r][c] != 0 ? 14 : 15;
            b.nr += b.M[r][c] != b.V[r][c] ? 1 : 0;
        }
    }
    b.timp = 3725;
    b.t = 2;
    return b;
}

// Each counter equals the number of flags set beside it. The last level has nine of its ten flags
// set, one short of used up.
History expected_history() {
    History h{};
    h.u[0] = h.u[3] = 1;
    h.vu = 2;
    h.m[2] = h.m[5] = 1;
    h.vm = 2;
    for (int k = 0; k < 9; ++k) h.g[k] = 1;
    h.vg = 9;
    return h;
}

}  // namespace

// Cells are copied one by one over rows and columns 1-9, so the frame of M in memory survives.
// dealt_or_read is not touched either; a test that depends on it sets it itself.
void set_saved_game() {
    Board b = expected_board();
    for (int r = 1; r <= 9; ++r) {
        for (int c = 1; c <= 9; ++c) {
            board.M[r][c] = b.M[r][c];
            board.copie[r][c] = b.copie[r][c];
            board.V[r][c] = b.V[r][c];
            board.colors[r][c] = b.colors[r][c];
        }
    }
    board.nr = b.nr;
    board.timp = b.timp;
    board.t = b.t;
    history = expected_history();
}

::testing::AssertionResult is_saved_game() {
    // The expected state is built afresh, so nothing a test did to the globals can leak into it.
    // The frame and dealt_or_read are not compared.
    Board b = expected_board();
    History h = expected_history();
    for (int r = 1; r <= 9; ++r) {
        for (int c = 1; c <= 9; ++c) {
            if (board.M[r][c] != b.M[r][c] || board.copie[r][c] != b.copie[r][c] ||
                board.V[r][c] != b.V[r][c] || board.colors[r][c] != b.colors[r][c]) {
                return ::testing::AssertionFailure() << "cell at row " << r << ", column " << c;
            }
        }
    }
    if (board.nr != b.nr || board.timp != b.timp || board.t != b.t) {
        return ::testing::AssertionFailure() << "nr " << board.nr << " timp " << board.timp << " t " << board.t;
    }
    if (std::memcmp(&history, &h, sizeof h) != 0) return ::testing::AssertionFailure() << "history";
    return ::testing::AssertionSuccess();
}

std::string golden_path(const char* name) {
    return std::string(TALVENORIX_SOURCE_DIR) + "/tests/puzzles/golden/" + name;
}

}  // namespace puzzles_test
