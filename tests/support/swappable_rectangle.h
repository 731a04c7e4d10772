// The four cells of a solved Sudoku grid whose digits can trade places, which
// the puzzle and end-to-end tests leave empty to build a puzzle with two
// solutions.
#pragma once

#include <array>
#include <optional>
#include <utility>

namespace xtest {

// Four cells (row, column) holding a b / b a in exactly two boxes: swapping
// the two digits gives a second valid grid.
using Rectangle = std::array<std::pair<int, int>, 4>;

// The first such rectangle of `v` (rows and columns 1-9), rows first.
template <typename Grid>
std::optional<Rectangle> swappable_rectangle(const Grid& v) {
    const auto band = [](int k) { return (k - 1) / 3; };
    for (int r1 = 1; r1 <= 9; ++r1) {
        for (int r2 = r1 + 1; r2 <= 9; ++r2) {
            for (int c1 = 1; c1 <= 9; ++c1) {
                for (int c2 = c1 + 1; c2 <= 9; ++c2) {
                    // Exactly two boxes: the rows share a band or the columns a stack.
                    if ((band(r1) == band(r2)) == (band(c1) == band(c2))) continue;
                    if (v[r1][c1] == v[r2][c2] && v[r1][c2] == v[r2][c1]) {
                        return Rectangle{{{r1, c1}, {r1, c2}, {r2, c1}, {r2, c2}}};
                    }
                }
            }
        }
    }
    return std::nullopt;
}

}  // namespace xtest
