// The count of wrong cells follows every accepted change of a cell.
#include "board/nr_rules.h"

CellChange enter_rule(int32 n, int32 cell, int32 given, int32 solution) {
    if (n == cell || given != 0) return {false, cell, 0};
    if (n == solution) return {true, n, -1};
    if (cell == solution) return {true, n, +1};
    return {true, n, 0};
}

CellChange erase_rule(int32 cell, int32 given, int32 solution) {
    if (cell == 0 || given != 0) return {false, cell, 0};
    return {true, 0, cell == solution ? +1 : 0};
}
