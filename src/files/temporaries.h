// The temporary files a replace writes beside the file it replaces: their
// names, how one is made, and the removal of those an interrupted replace left.
#pragma once

#include <string>
#include <sys/types.h>
#include <vector>

namespace atomic_write {

// A name of the temporary files of the file named `base`, one no other
// writer is likely to pick.
std::string temporary_name(const std::string& base);

// Makes a new file of a temporary name of `base` in the folder `dir`, never
// an existing one nor a link someone planted there, and opens it for
// writing with `mode`: its descriptor (and its name in `name`), or -1 with
// the errno in `error`.
int create_temporary(int dir, const std::string& base, mode_t mode, std::string& name, int& error);

// Removes from the folder `dir` what interrupted writes to the files named
// `names` in it left: regular files of this user named as their temporary
// files are. The folder is read once.
void remove_temporaries(int dir, const std::vector<std::string>& names);

}  // namespace atomic_write
