// Whether a filled grid is a valid Sudoku solution: each digit once in every
// row, column and box. Shared by the library check and the save reader.
#pragma once

#include <optional>
#include <string>

#include "state/state.h"

namespace grid_check {

// The first digit that a row, column or box of `v` (rows and columns 1-9,
// every cell 1-9) holds twice, in Romanian; nothing for a valid grid.
std::optional<std::string> grid_problem(const int32 (&v)[10][10]);

}  // namespace grid_check
