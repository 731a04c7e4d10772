// The cursor's highlight: the quad that fills the inside of one cell.
#pragma once

#include "state/state.h"

// Fills poly with the quad of cell (i, j) as (L,T), (L,B), (R,B), (R,T): four
// pixels clear of the line bands inside the board, one pixel clear of the
// border along its edge (column and row 9 end at the board's side d, however
// far 9 cells of l reach).
void cell_quad(int32 dsx, int32 dsy, int32 l, int32 d, int32 i, int32 j, int32 poly[8]);
