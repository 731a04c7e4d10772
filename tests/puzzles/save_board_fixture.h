// The board and history that the save tests store and read back.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "state/state.h"

namespace puzzles_test {

// An unfinished board of level 2 with two right digits and one wrong one
// typed in, 3725 seconds of play, and some history on every level.
void set_saved_game();
// True when the board and history in memory are those of set_saved_game().
::testing::AssertionResult is_saved_game();

// The golden files of the two forms, written by the game from set_saved_game().
std::string golden_path(const char* name);

}  // namespace puzzles_test
