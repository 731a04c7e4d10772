// Opening the game's data files for reading without ever blocking: only a
// regular file is read (a FIFO would hang the game, a directory holds no
// numbers), and a leading UTF-8 byte-order mark is skipped.
#pragma once

#include <cstdio>
#include <string>

namespace regular_file {

// The error of a path that exists but is not a regular file.
constexpr int not_regular = -1;

// The open stream, or nullptr with `error` set to the errno or not_regular.
std::FILE* open_for_reading(const std::string& path, int& error);

// What went wrong, in Romanian: error_text of the errno, or "not a regular file".
std::string problem(int error);

}  // namespace regular_file
