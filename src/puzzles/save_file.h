// The save file "salvare.in" in the working directory: an unfinished board
// (board form) or none (short form), and the history of dealt puzzles.
#pragma once

#include <string>
#include <vector>

#include <sys/stat.h>

#include "state/state.h"

// Writes the board form (with_board) or the short form, atomically; false
// (with a line on standard error) when the file was not written. A stored
// file the reader would refuse is first kept as "salvare.in.bad".
bool scriere_salvare(bool with_board);
// Reads the save file; true when it held a board that was taken.
bool citire_salvare();
// Brings the stored history (only) into memory; used at start-up.
void read_stored_history();

// The lock file a run keeps in each folder it locks (see lock_folder): one
// copy of the game per folder, since two saving into one salvare.in would
// lose each other's boards.
constexpr const char* save_lock_name = ".salvare.in.lock";
// The lead of the lock of a save file of several names, by its identity
// (see lock_file_identity).
constexpr const char* identity_lock_prefix = "talvenorix";

// The folders a run locks, each once: the game's own and, when it is
// another one, the folder the walk to the save file reached.
struct SaveFolder {
    int fd = -1;                     // held open for the whole run
    std::string shown;               // how the player knows it; "" for the game's folder
    std::vector<std::string> names;  // the files whose temporaries an interrupted save may have left
};
struct SavePlace {
    std::vector<SaveFolder> folders;  // the game's folder first
    bool several_names = false;       // the save file has more than one name (hard links)
    struct stat file {};              // then: the save file
    std::string path;                 // how the player knows the save file
};
// Reaches the save file once for the whole run (see path_walk): every later
// read and save of this run in this working directory goes to the folder
// reached now, whatever is swapped on the way meanwhile.
const SavePlace& hold_save_place();
// Removes from `folder` (locked by this run) the temporary files an
// interrupted save left there.
void remove_interrupted_saves(const SaveFolder& folder);
