// The loader of the puzzle library seen from inside: which files it read, how
// far, and the check of what it loaded.
#pragma once

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "state/state.h"

namespace library_files {

constexpr int32 level_numbers = 820;     // 10 records of a count and 81 cells
constexpr int32 solution_numbers = 810;  // 10 records of 81 cells
// What the loader reads of a file at most: a level file as the puzzle tool
// writes it is under 2 kB, and spaced out by hand however one likes it still
// fits hundreds of times over. A file whose numbers go on past this is not a
// library, and nothing further of it is read.
constexpr long max_read = 1L << 20;

// The file names of the three levels, easy first, and of their solutions:
// the one list of the library's files, which the build (CMakeLists.txt) and
// the shell checks (tests/support/checks.sh) read too. Keep each on its line.
inline constexpr const char* level_names[3] = {"usor.in", "mediu.in", "greu.in"};
inline constexpr const char* solution_names[3] = {"usorv.in", "mediuv.in", "greuv.in"};
// All six, levels then solutions, easy first.
inline constexpr const char* file_names[6] = {level_names[0],    level_names[1],    level_names[2],
                                              solution_names[0], solution_names[1], solution_names[2]};

// What one file gave the loader.
struct FileReport {
    bool opened = false;
    int open_error = 0;  // errno (or one of regular_file's codes) when it could not be opened
    std::string open_folder;  // the folder that problem is about, when it is about one
    bool read_error = false;
    int read_errno = 0;
    bool ended = false;  // reading stopped at the end of the file (else at a non-number)
    bool cut = false;    // reading stopped at max_read bytes
    int32 numbers = 0;   // numbers read, at most the file's 820 or 810
    std::vector<int32> lines;  // the line of each number read
};

struct LoadReport {
    FileReport level[3];
    FileReport solution[3];
};

// Read the three level streams, or the three solution streams, in lock step
// into `lib`, easy first; a null stream gives no numbers. Only the counts of
// `reports` are filled.
void read_levels(Library& lib, std::FILE* const files[3], FileReport reports[3]);
void read_solutions(Library& lib, std::FILE* const files[3], FileReport reports[3]);

// Opens the six files in `dir` and reads them into `lib`: reached as the
// save file is (only the user's own links and root's, a regular file, never
// a blocking open).
LoadReport load_library(Library& lib, const std::string& dir);

// The first problem of a loaded library, as one line; nothing when it is valid.
std::optional<std::string> check_loaded(const Library& lib, const LoadReport& report);

}  // namespace library_files
