// The files a game runs on: its play directory, library and save file.
// The directory holds the six library files (the game's own or a small one
// whose boards the tests know by heart) and, later, "salvare.in".
#pragma once

#include <array>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "support/text_files.h"

namespace e2e {

// Rows and columns 1-9, row first, as the game indexes its boards.
using Grid = std::array<std::array<int, 10>, 10>;

// A temporary directory, removed when this goes unless kept.
class PlayDir {
public:
    PlayDir();
    ~PlayDir();
    PlayDir(const PlayDir&) = delete;
    PlayDir& operator=(const PlayDir&) = delete;

    const std::string& path() const { return path_; }
    std::string file(const std::string& name) const { return path_ + "/" + name; }
    void keep() { keep_ = true; }  // leave it for a look after a failure

    // The game's own library, data/ of the source tree.
    void copy_real_library() const;
    // The known library below: ten copies of one puzzle per level.
    void write_known_library() const;

private:
    std::string path_;
    bool keep_ = false;
};

// The known library: one solved grid, with a few cells left empty per level
// (cell (5, 5), where the cursor starts, always among them).
Grid known_solution();
Grid known_puzzle(int level);  // 1-3

// One library file: 820 numbers for a level, 810 for its solutions.
std::string level_file_text(const std::array<Grid, 10>& puzzles);
std::string solution_file_text(const std::array<Grid, 10>& solutions);

using test_files::read_file;
using test_files::write_file;
bool file_exists(const std::string& path);
// The names in a folder, to see whether a game left files behind.
std::set<std::string> files_in(const std::string& path);

// Every number of a text, in order.
std::vector<int> numbers_of(const std::string& text);

// "salvare.in" as numbers: the board form or the short form.
struct Save {
    bool board = false;
    Grid M{}, copie{}, V{}, colors{};
    int nr = 0, timp = 0, t = 0;
    std::array<std::array<int, 11>, 3> history{};  // per level: ten flags, then the counter
};
// The save file, when it holds exactly one of the two forms.
std::optional<Save> parse_save(const std::string& text);
// The text the game writes for `save`.
std::string save_text(const Save& save);
// An unfinished easy game of the known library, as an earlier run stored it.
Save stored_easy_game();

// The ten puzzles or solutions of a library file, in file order.
std::array<Grid, 10> read_level_file(const std::string& path);
std::array<Grid, 10> read_solution_file(const std::string& path);

}  // namespace e2e
