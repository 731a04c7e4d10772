// Play directories, the known library and the save file (see play_files.h).
#include "play_files.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <vector>

#include "puzzles/library_files.h"

namespace e2e {

namespace fs = std::filesystem;

namespace {

// Index 0 of rows and columns is left out, so a grid adds 81 numbers: nine to a line, a space
// between them and a newline after the ninth.
void append_grid(std::string& text, const Grid& grid) {
    for (int r = 1; r <= 9; ++r) {
        for (int c = 1; c <= 9; ++c) {
            text += std::to_string(grid[r][c]);
            text += c < 9 ? " " : "\n";
        }
    }
}

int empty_cells(const Grid& grid) {
    int n = 0;
    for (int r = 1; r <= 9; ++r) {
        for (int c = 1; c <= 9; ++c) n += grid[r][c] == 0;
    }
    return n;
}

// Grids from numbers, `skip` numbers (the count) before each.
std::array<Grid, 10> grids_of(const std::vector<int>& numbers, int skip) {
    // The braces zero the grids, so row and column 0 hold 0 as they do in known_puzzle and
    // parse_save, and whole grids can be compared with ==.
    std::array<Grid, 10> grids{};
    std::size_t k = 0;
    for (auto& grid : grids) {
        k += static_cast<std::size_t>(skip);
        for (int r = 1; r <= 9; ++r) {
            // When the numbers run out, the remaining cells get -1, which is neither a digit nor
            // the 0 of an empty cell, so a short file does not pass for a puzzle. With skip 1 the
            // first grid takes indices 1 to 81, then index 82 is skipped and the second starts at
            // 83.
            for (int c = 1; c <= 9; ++c) grid[r][c] = k < numbers.size() ? numbers[k++] : -1;
        }
    }
    return grids;
}

}  // namespace

PlayDir::PlayDir() {
    const char* tmp = std::getenv("TMPDIR");
    // An empty TMPDIR counts as unset. mkdtemp writes the chosen name over the X's in place, hence
    // the mutable string; path_ is set only if it succeeds, and the destructor leaves an empty
    // path alone.
    std::string pattern = std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + "/talvenorix-e2e-XXXXXX";
    if (mkdtemp(pattern.data()) != nullptr) path_ = pattern;
}

PlayDir::~PlayDir() {
    if (!path_.empty() && !keep_) {
        // With an error_code remove_all reports a failure there instead of throwing, and an
        // exception leaving a destructor would end the whole test program.
        std::error_code ignored;
        fs::remove_all(path_, ignored);
    }
}

void PlayDir::copy_real_library() const {
    // copy_file throws if the source is missing or the target already exists, so this needs a
    // directory without library files.
    for (const char* name : library_files::file_names) {
        fs::copy_file(fs::path(TALVENORIX_SOURCE_DIR) / "data" / name, file(name));
    }
}

void PlayDir::write_known_library() const {
    for (int level = 1; level <= 3; ++level) {
        std::array<Grid, 10> puzzles, answers;
        // With ten equal puzzles the board is known whichever index the game draws.
        puzzles.fill(known_puzzle(level));
        answers.fill(known_solution());
        write_file(file(library_files::level_names[level - 1]), level_file_text(puzzles));
        write_file(file(library_files::solution_names[level - 1]), solution_file_text(answers));
    }
}

Grid known_solution() {
    // Each row is the one above shifted by three, and by one more at each band.
    Grid grid{};
    for (int r = 1; r <= 9; ++r) {
        // Row 1 runs 1 to 9, row 2 starts at 3 % 9 + 1 = 4, and row 4 starts at (9 + 1) % 9 + 1 =
        // 2. The centre is (12 + 1 + 4) % 9 + 1 = 9.
        for (int c = 1; c <= 9; ++c) grid[r][c] = ((r - 1) * 3 + (r - 1) / 3 + (c - 1)) % 9 + 1;
    }
    return grid;
}

Grid known_puzzle(int level) {
    // (column, row) of the empty cells; the levels differ, so a board of the
    // wrong level shows.
    static const int empty[3][3][2] = {{{5, 5}, {6, 5}, {6, 6}},
                                      {{5, 5}, {4, 5}, {4, 4}},
                                      {{5, 5}, {5, 6}, {9, 9}}};
    Grid grid = known_solution();
    // The table has the column first but a Grid the row first, so the indices swap: {6, 5} clears
    // grid[5][6]. A level outside 1-3 would read past the table.
    for (const auto& cell : empty[level - 1]) grid[cell[1]][cell[0]] = 0;
    return grid;
}

std::string level_file_text(const std::array<Grid, 10>& puzzles) {
    std::string text;
    for (const Grid& grid : puzzles) {
        // The count makes 82 numbers per puzzle, and read_level_file skips it again.
        text += std::to_string(empty_cells(grid)) + "\n";
        append_grid(text, grid);
    }
    return text;
}

std::string solution_file_text(const std::array<Grid, 10>& solutions) {
    std::string text;
    for (const Grid& grid : solutions) append_grid(text, grid);
    return text;
}

bool file_exists(const std::string& path) { return fs::exists(path); }

std::set<std::string> files_in(const std::string& path) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(path)) names.insert(entry.path().filename());
    return names;
}

// Reading stops at the first thing that is not an int, so whatever follows it is dropped.
std::vector<int> numbers_of(const std::string& text) {
    std::vector<int> numbers;
    std::istringstream in(text);
    int n;
    while (in >> n) numbers.push_back(n);
    return numbers;
}

std::optional<Save> parse_save(const std::string& text) {
    const std::vector<int> n = numbers_of(text);
    // The board form has 1 + 4 * 81 + 3 + 3 * 11 = 361 numbers, the short form 1 + 33 = 34. The
    // size is tested before n[0], so empty text is not indexed, and the reads below need no bounds
    // checks.
    const bool board_form = n.size() == 361 && n[0] != 0, short_form = n.size() == 34 && n[0] == 0;
    if (!board_form && !short_form) return std::nullopt;
    Save save;
    save.board = n[0] != 0;
    std::size_t k = 1;
    if (save.board) {
        // This order of grids has to match the one in save_text.
        for (Grid* grid : {&save.M, &save.copie, &save.V, &save.colors}) {
            for (int r = 1; r <= 9; ++r) {
                for (int c = 1; c <= 9; ++c) (*grid)[r][c] = n[k++];
            }
        }
        save.nr = n[k++];
        save.timp = n[k++];
        save.t = n[k++];
    }
    // Here k is 328 after a board and still 1 in the short form; both leave exactly 33 numbers.
    for (auto& level : save.history) {
        for (int& value : level) value = n[k++];
    }
    return save;
}

std::array<Grid, 10> read_level_file(const std::string& path) {
    return grids_of(numbers_of(read_file(path)), 1);
}

std::array<Grid, 10> read_solution_file(const std::string& path) {
    return grids_of(numbers_of(read_file(path)), 0);
}

std::string save_text(const Save& save) {
    std::string text = save.board ? "1\n" : "0\n";
    if (save.board) {
        for (const Grid* grid : {&save.M, &save.copie, &save.V, &save.colors}) {
            for (int r = 1; r <= 9; ++r) {
                for (int c = 1; c <= 9; ++c) text += std::to_string((*grid)[r][c]) + " ";
                text += "\n";
            }
            // Blank lines and trailing spaces mean nothing to parse_save, but they count when a
            // whole file is compared with this text.
            if (grid == &save.M || grid == &save.copie) text += "\n";
        }
        for (int value : {save.nr, save.timp, save.t}) text += std::to_string(value) + "\n";
    }
    for (const auto& level : save.history) {
        for (int k = 0; k < 10; ++k) text += std::to_string(level[static_cast<std::size_t>(k)]) + " ";
        text += std::to_string(level[10]) + "\n";
    }
    return text;
}

Save stored_easy_game() {
    Save save;
    save.board = true;
    save.M = save.copie = known_puzzle(1);
    save.V = known_solution();
    for (int r = 1; r <= 9; ++r) {
        for (int c = 1; c <= 9; ++c) save.colors[r][c] = save.M[r][c] != 0 ? 14 : 15;
    }
    // The count matches the three empty cells of known_puzzle(1), so change them together.
    save.nr = 3;
    save.timp = 4242;
    save.t = 1;
    // Puzzle index 3 is marked as dealt, and the counter in slot 10 agrees with that single flag.
    save.history[0][3] = save.history[0][10] = 1;
    return save;
}

}  // namespace e2e
