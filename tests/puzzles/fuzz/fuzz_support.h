// What the fuzz targets share: a scratch directory on tmpfs to work in, and
// the game's promises about the board and the history, checked on their own.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "state/state.h"

namespace fuzz {

// Makes a fresh directory under /dev/shm (or the temp directory) and enters it.
void enter_scratch_directory();
// The input as a file, or an abort.
void write_file(const char* path, const std::uint8_t* data, std::size_t size);

// Aborts unless each history counter is the number of its flags that are 1,
// and below 10.
void check_history();
// Aborts unless the board holds a dealt or resumed board: cells 0-9,
// solution 1-9 and a valid Sudoku grid, given digits kept and drawn as
// givens, nr the number of wrong cells, t 1-3.
void check_board();
// Aborts unless the frame of M is still whole.
void check_frame();

}  // namespace fuzz
