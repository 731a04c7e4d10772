// Shared helpers of the puzzle tests.
#include "puzzles_fixture.h"

#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <filesystem>

namespace puzzles_test {

std::string data_dir() { return std::string(TALVENORIX_SOURCE_DIR) + "/data"; }

// Grid is a pointer to a row, so the digits land in the caller's own array, and one body serves
// both row widths, 10 and 11. Index 0 of rows and columns is left as it was.
template <typename Grid>
static void fill_rows(Grid grid, const char* const rows[9]) {
    for (int r = 1; r <= 9; ++r) {
        for (int c = 1; c <= 9; ++c) {
            char ch = rows[r - 1][c - 1];
            grid[r][c] = ch == '.' ? 0 : ch - '0';
        }
    }
}

void fill(int32 (*grid)[11], const char* const rows[9]) { fill_rows(grid, rows); }
void fill(int32 (*grid)[10], const char* const rows[9]) { fill_rows(grid, rows); }

xtest::Rectangle swappable_rectangle(const int32 (&v)[10][10]) {
    const auto cells = xtest::swappable_rectangle(v);
    if (!cells) ADD_FAILURE() << "the grid has no swappable rectangle";
    return cells.value_or(xtest::Rectangle{});
}

void InTempDir::SetUp() {
    char cwd[PATH_MAX];
    ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
    previous_ = cwd;
    std::string pattern = (std::filesystem::temp_directory_path() / "talvenorix-puzzles-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    ASSERT_EQ(chdir(dir_.c_str()), 0);
    reset_game_state();
    set_board_frame();
}

void InTempDir::TearDown() {
    // The working directory is left before it is deleted. EXPECT, unlike ASSERT, lets the removal
    // run even when the way back fails.
    EXPECT_EQ(chdir(previous_.c_str()), 0);
    std::filesystem::remove_all(dir_);
}

}  // namespace puzzles_test
