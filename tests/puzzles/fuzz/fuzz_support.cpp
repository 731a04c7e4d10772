// Shared parts of the fuzz targets.
#include "fuzz_support.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "support/text_files.h"

namespace fuzz {

namespace {

// The abort is what the fuzzer notices: it ends the run as a crash on the current input, so no
// caller has to handle a return.
[[noreturn]] void fail(const char* what) {
    std::fprintf(stderr, "broken promise: %s\n", what);
    std::abort();
}

// Recounts the flags instead of relying on the counter. A flag with a value other than 1 adds
// nothing, so three 1s need a counter of exactly 3. Ten 1s match a counter of 10 and still fail,
// as no puzzle would be left to deal.
void check_level(const int32 flags[10], int32 counter) {
    int32 ones = 0;
    for (int k = 0; k < 10; ++k) ones += flags[k] == 1 ? 1 : 0;
    if (counter != ones) fail("a history counter differs from its flags");
    if (counter > 9) fail("a level has no free puzzle");
}

std::string& scratch() {
    static std::string path;
    return path;
}

// At the end of the run: the scratch directory and all the inputs left in it.
void remove_scratch_directory() {
    std::error_code ignored;
    std::filesystem::remove_all(scratch(), ignored);
}

}  // namespace

void enter_scratch_directory() {
    std::string base = access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
    std::string pattern = base + "/talvenorix-fuzz-XXXXXX";
    // mkdtemp replaces the X's inside `pattern` itself, so from here on the string holds the real
    // directory name.
    if (mkdtemp(pattern.data()) == nullptr || chdir(pattern.c_str()) != 0) fail("no scratch directory");
    // Stored before atexit is called: the static string is then constructed first and destroyed
    // last, so the handler can still read it.
    scratch() = pattern;
    std::atexit(remove_scratch_directory);
}

void write_file(const char* path, const std::uint8_t* data, std::size_t size) {
    if (!test_files::write_file(path, {reinterpret_cast<const char*>(data), size})) {
        fail("cannot write a scratch file");
    }
}

void check_history() {
    check_level(history.u, history.vu);
    check_level(history.m, history.vm);
    check_level(history.g, history.vg);
}

void check_board() {
    int32 wrong = 0;
    for (int r = 1; r <= 9; ++r) {
        for (int c = 1; c <= 9; ++c) {
            if (board.M[r][c] < 0 || board.M[r][c] > 9) fail("a cell outside 0-9");
            if (board.V[r][c] < 1 || board.V[r][c] > 9) fail("a solution cell outside 1-9");
            if (board.copie[r][c] != 0 && board.copie[r][c] != board.M[r][c]) fail("a given digit changed");
            if (board.copie[r][c] != 0 && board.copie[r][c] != board.V[r][c]) fail("a given digit is wrong");
            if (board.colors[r][c] != (board.copie[r][c] != 0 ? 14 : 15)) fail("a colour contradicts the givens");
            // An empty cell counts as wrong too: its 0 can't equal a solution digit, which was
            // just checked to be 1-9.
            wrong += board.M[r][c] != board.V[r][c] ? 1 : 0;
        }
    }
    // Each digit once in every row, column and box, or the board is never won.
    unsigned rows[9] = {}, columns[9] = {}, boxes[9] = {};
    for (int r = 1; r <= 9; ++r) {
        for (int c = 1; c <= 9; ++c) {
            const unsigned bit = 1u << board.V[r][c];
            // Boxes are numbered 0-8 from the top left: row 5, column 7 gives 4 / 3 * 3 + 6 / 3 =
            // 5.
            const int box = (r - 1) / 3 * 3 + (c - 1) / 3;
            if ((rows[r - 1] | columns[c - 1] | boxes[box]) & bit) fail("the solution breaks the Sudoku rule");
            rows[r - 1] |= bit;
            columns[c - 1] |= bit;
            boxes[box] |= bit;
        }
    }
    if (board.nr != wrong) fail("nr is not the number of wrong cells");
    if (board.t < 1 || board.t > 3) fail("the level is not 1-3");
    if (board.timp < 0) fail("negative play time");
}

void check_frame() {
    for (int k = 1; k <= 9; ++k) {
        if (board.M[k][0] != board_frame || board.M[k][10] != board_frame || board.M[0][k] != board_frame ||
            board.M[10][k] != board_frame) {
            fail("the frame of M changed");
        }
    }
}

}  // namespace fuzz
