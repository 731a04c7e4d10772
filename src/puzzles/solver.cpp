// Bitmask backtracking: each row, column and box keeps the digits it holds;
// the search always fills the empty cell with the fewest candidates and
// stops at the second solution.
#include "puzzles/solver.h"

#include <bit>
#include <utility>
#include <cstdint>

namespace solver {
namespace {

constexpr std::uint16_t all_digits = 0x3FE;  // bits 1-9

struct Search {
    std::uint16_t row[9] = {}, column[9] = {}, box[9] = {};
    int empty[81] = {};  // cells (r * 9 + c) still to fill
    int empties = 0;
    int found = 0;

    static int box_of(int r, int c) { return r / 3 * 3 + c / 3; }

    std::uint16_t candidates(int cell) const {
        const int r = cell / 9, c = cell % 9;
        return static_cast<std::uint16_t>(all_digits & ~(row[r] | column[c] | box[box_of(r, c)]));
    }

    void toggle(int cell, int digit) {
        const int r = cell / 9, c = cell % 9;
        const auto bit = static_cast<std::uint16_t>(1u << digit);
        row[r] ^= bit;
        column[c] ^= bit;
        box[box_of(r, c)] ^= bit;
    }

    // Fills empty[filled..] in any order; stops once two solutions are found.
    void solve(int filled) {
        if (filled == empties) {
            ++found;
            return;
        }
        int best = filled;
        int best_count = 10;
        for (int k = filled; k < empties; ++k) {
            const int count = std::popcount(candidates(empty[k]));
            if (count < best_count) {
                best = k;
                best_count = count;
                if (count <= 1) break;
            }
        }
        if (best_count == 0) return;
        std::swap(empty[filled], empty[best]);
        const int cell = empty[filled];
        for (std::uint16_t options = candidates(cell); options != 0 && found < 2;
             options = static_cast<std::uint16_t>(options & (options - 1))) {
            const int digit = std::countr_zero(options);
            toggle(cell, digit);
            solve(filled + 1);
            toggle(cell, digit);
        }
        std::swap(empty[filled], empty[best]);
    }
};

}  // namespace

int count_solutions(const int32 (&puzzle)[10][10]) {
    Search s;
    for (int r = 0; r < 9; ++r) {
        for (int c = 0; c < 9; ++c) {
            const int32 digit = puzzle[r + 1][c + 1];
            const int cell = r * 9 + c;
            if (digit == 0) {
                s.empty[s.empties++] = cell;
                continue;
            }
            if (digit < 0 || digit > 9) return 0;
            const auto bit = static_cast<std::uint16_t>(1u << digit);
            if ((s.row[r] | s.column[c] | s.box[Search::box_of(r, c)]) & bit) return 0;
            s.toggle(cell, digit);
        }
    }
    s.solve(0);
    return s.found < 2 ? s.found : 2;
}

}  // namespace solver
