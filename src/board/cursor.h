// The cursor on the board: its highlight and the arrow keys.
#pragma once

#include "state/state.h"

// Puts the highlight (GREEN) on cell (layout.i, layout.j) or takes it off
// (BLACK): the cell's quad in that colour and its digit again on a box of it.
void highlight(int32 colour, int32 d);
// The cursor's first place, (5, 5), whose quad the first drawing pass left in poly.
void start_cursor();
// The second code of an extended key: the four arrows step the cursor
// unless the frame is there; any other code does nothing.
void move_cursor(int32 code, int32 d);
