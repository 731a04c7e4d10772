// How a digit key or "0" changes a cell and the count of cells still wrong.
#pragma once

#include "state/state.h"

struct CellChange {
    bool accepted;    // false: the key does nothing (given cell, same digit, empty erased)
    int32 value;      // the cell's new content
    int32 nr_change;  // -1, 0 or +1
};

// Digit n (1-9) typed on a cell holding `cell`, given digit `given` (0 if
// none) and solution digit `solution`.
CellChange enter_rule(int32 n, int32 cell, int32 given, int32 solution);
// "0" on the same cell.
CellChange erase_rule(int32 cell, int32 given, int32 solution);
