// A small exact Sudoku solver for the library check: how many solutions a
// puzzle has, counting no further than two.
#pragma once

#include "state/state.h"

namespace solver {

// Solutions of `puzzle` (rows and columns 1-9; 0 is empty, 1-9 given):
// 0, 1, or 2 meaning two or more. Givens that clash count as 0.
int count_solutions(const int32 (&puzzle)[10][10]);

}  // namespace solver
