// The puzzle library: six text files in a directory, loaded once at start-up
// and checked before the window opens.
#pragma once

#include <optional>
#include <string>

#include "state/state.h"

// Fills `library` from the three level files and their solution files in
// `dir` (named in library_files.h).
void citire_fisiere(const std::string& dir = ".");

// Checks what the last citire_fisiere loaded: nothing when the library is
// valid, else one line naming the file, the puzzle (1-10) and the problem.
// Start-up stops on it before the window opens.
std::optional<std::string> check_loaded_library();

// Reads the six files in `dir` as citire_fisiere does (into a library of its
// own) and gives the same check; the puzzle tool's "check" prints its line.
std::optional<std::string> check_library(const std::string& dir = ".");
