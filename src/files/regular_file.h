// Opening the game's data files for reading without ever blocking: only a
// regular file is read (a FIFO would hang the game, a directory holds no
// numbers), and a leading UTF-8 byte-order mark is skipped.
#pragma once

#include <cstdio>
#include <string>

namespace regular_file {

// Problems of the game's own beside the errno values: a path that exists but
// is not a regular file; a link of another account, which the game does not
// follow, at the file or at a folder on its way; a folder that has gone away
// under the game; a folder the user may not write a new file into; another
// account's file in a sticky folder, which only its owner may replace.
constexpr int not_regular = -1;
constexpr int foreign_link = -2;
constexpr int folder_gone = -3;
constexpr int foreign_folder_link = -4;
constexpr int folder_denied = -5;
constexpr int sticky_folder = -6;

// The open stream of the file `name` in the folder `dir`, never through a
// link, or nullptr with `error` set to the errno or not_regular.
std::FILE* open_for_reading_at(int dir, const std::string& name, int& error);

// What went wrong, in Romanian: error_text of the errno, or one of the above;
// `folder` is the folder a folder's problem is about ("" for this one).
std::string problem(int error, const std::string& folder = {});

}  // namespace regular_file
