// Shared helpers of the puzzle tests: a working directory of their own, files
// as strings, and boards written as nine lines of nine characters.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "state/state.h"
#include "support/swappable_rectangle.h"
#include "support/text_files.h"

namespace puzzles_test {

// The shipped library in the source tree.
std::string data_dir();

using test_files::read_file;
using test_files::write_file;

// "53..7...." x 9 (a '.' is 0) into rows and columns 1-9 of `grid`.
void fill(int32 (*grid)[11], const char* const rows[9]);
void fill(int32 (*grid)[10], const char* const rows[9]);

// Every test runs in a fresh empty directory (the library and the save file
// live in the working directory) with the game state as at start-up: all zero
// and the frame of M at -1.
class InTempDir : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    std::string dir() const { return dir_; }

private:
    std::string previous_;
    std::string dir_;
};

// The first four cells of `v` whose digits can swap (see
// support/swappable_rectangle.h): a puzzle that leaves just these empty has
// two solutions. A test failure when it has none.
xtest::Rectangle swappable_rectangle(const int32 (&v)[10][10]);

}  // namespace puzzles_test
