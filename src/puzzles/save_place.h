// Where the save file of this run is: reached through path_walk from the
// game's folder, once at start-up for the whole run, or at each use where
// nothing was held (the tests of the readers and the writer).
#pragma once

#include "files/path_walk.h"

namespace save_place {

// The save file as this run reaches it now.
bool reach(path_walk::Place& place, path_walk::Failure& failure);

// The game's folder (where salvare.in.bad is kept).
path_walk::Fd game_folder();

}  // namespace save_place
