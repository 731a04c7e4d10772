// The board screen: drawing, the cursor and the play loop.
#pragma once

#include "state/state.h"

// Draws the board screen, runs the play loop; 0 ESC, 1 solved, 2 "Înapoi".
int32 joc();
// Draws the digit of cell (layout.i, layout.j) at (layout.x, layout.y) in
// colour `colorc` on a box of colour `colorp`.
void scriere_cifre(int32 colorp, int32 colorc);
