// Dealing a new puzzle of a level.
#pragma once

#include "state/state.h"

// Deals a puzzle of `level` (1-3) not dealt since the level's history was last
// cleared into the board, and sets board.t.
void joc_nou(int32 level);
