// The play loop of the board screen and the keys that change a cell.
#pragma once

#include <cstdint>

#include "state/state.h"

// Digit n (1-9) in the cursor's cell; true when it was accepted and solved the board.
bool enter_digit(int32 n);
// "0": empties the cursor's cell unless it is given or already empty.
void erase_digit(int32 d);
// One pass of the play loop: a waiting key, or else the back button.
// Returns the screen's result (0 ESC, 1 solved, 2 "Înapoi"), or -1 to go on.
int32 play_pass(int32 d);
// Ends the stay begun at `start`: adds its seconds to timp.
void leave_board(std::int64_t start);
