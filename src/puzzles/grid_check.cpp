// The Sudoku rule on a filled grid.
#include "puzzles/grid_check.h"

namespace grid_check {
namespace {

std::string twice(int32 digit, const std::string& where) {
    return "cifra " + std::to_string(digit) + " apare de doua ori in " + where;
}

}  // namespace

// Makes three passes, over rows, then columns, then boxes, and returns at the first repeat. Nine
// cells of 1-9 without a repeat must hold every digit, so no separate search for missing digits is
// needed. Each cell value indexes `seen`, so the caller must have ruled out values outside the
// range first, as check_puzzle does.
std::optional<std::string> grid_problem(const int32 (&v)[10][10]) {
    for (int r = 1; r <= 9; ++r) {
        bool seen[10] = {};
        for (int c = 1; c <= 9; ++c) {
            if (seen[v[r][c]]) return twice(v[r][c], "randul " + std::to_string(r));
            seen[v[r][c]] = true;
        }
    }
    for (int c = 1; c <= 9; ++c) {
        bool seen[10] = {};
        for (int r = 1; r <= 9; ++r) {
            if (seen[v[r][c]]) return twice(v[r][c], "coloana " + std::to_string(c));
            seen[v[r][c]] = true;
        }
    }
    for (int b = 0; b < 9; ++b) {
        bool seen[10] = {};
        // Integer division picks the band and the remainder the stack: b = 5 gives top 4 and left
        // 7, the box of rows 4-6 and columns 7-9.
        const int top = b / 3 * 3 + 1, left = b % 3 * 3 + 1;
        for (int r = top; r < top + 3; ++r) {
            for (int c = left; c < left + 3; ++c) {
                if (seen[v[r][c]]) {
                    return twice(v[r][c], "careul randurilor " + std::to_string(top) + "-" +
                                              std::to_string(top + 2) + ", coloanele " +
                                              std::to_string(left) + "-" + std::to_string(left + 2));
                }
                seen[v[r][c]] = true;
            }
        }
    }
    return std::nullopt;
}

}  // namespace grid_check
