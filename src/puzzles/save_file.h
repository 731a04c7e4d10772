// The save file "salvare.in" in the working directory: an unfinished board
// (board form) or none (short form), and the history of dealt puzzles.
#pragma once

#include <string>

#include "shell/state.h"

// Writes the board form (with_board) or the short form, atomically; false
// (with a line on standard error) when the file was not written. A stored
// file the reader would refuse is first kept as "salvare.in.bad".
bool scriere_salvare(bool with_board);
// Reads the save file; true when it held a board that was taken.
bool citire_salvare();
// Brings the stored history (only) into memory; used at start-up.
void read_stored_history();

// The file a save really writes: "salvare.in", or where the player's own
// link at it leads.
std::string save_target();
// Removes from `folder` (the game's "." or that of `target`, save_target(),
// locked by this run) the temporary files an interrupted save left there.
void remove_interrupted_saves(const std::string& folder, const std::string& target);
