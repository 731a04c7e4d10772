// The player's data folder as the launcher reaches it: walked from the root
// (or the working directory) one folder at a time with the game's own walk,
// each missing folder made relative to the folder reached before it, so no
// folder or link another account swaps on the way leads elsewhere.
#pragma once

#include <string>

#include "files/path_walk.h"

namespace data_folder {

// Reaches the folder `path`, making the folders of it that are missing, and
// holds it in `folder` (opened with O_PATH). A folder is made only inside a
// folder of the user's own or of root's (the system's), and the folder
// reached must be the user's own. On failure `problem` says why, in Romanian
// ASCII, naming `path`.
bool reach(const std::string& path, path_walk::Fd& folder, std::string& problem);

}  // namespace data_folder
