// Whether the file about to be replaced may be replaced: checked
// before anything is written, so that a file that fails is never moved,
// linked or replaced.
#pragma once

#include <string>
#include <sys/stat.h>

#include "files/path_walk.h"

namespace atomic_write {

using path_walk::fail;
using path_walk::Failure;
using path_walk::Place;

// The file to be replaced, as check_target found it.
struct Target {
    Place place;  // as path_walk reached it
    bool exists = false;
    struct stat info {};  // its lstat, when it exists
};

// Checks that the file at `place` may be replaced: a regular file (or none
// yet) that the user may write, in a folder where the user may replace it.
bool check_target(Place place, Target& target, Failure& failure);

// The same checks for the existing file `name` in `dir` (its lstat in
// `info`), known to the player as `path`.
bool may_be_replaced(int dir, const std::string& name, const std::string& path, const struct stat& info,
                     Failure& failure);

// Whether two stats are of one and the same file.
bool same_file(const struct stat& one, const struct stat& other);

}  // namespace atomic_write
