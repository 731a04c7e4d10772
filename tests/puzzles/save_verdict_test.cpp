// The save keeps a refused file as its last read judged it, for as long as
// the file is the one read.
#include <gtest/gtest.h>

#include <ctime>

#include <fcntl.h>
#include <sys/stat.h>

#include "save_write_fixture.h"

namespace {

using namespace puzzles_test;

// What the start-up read found stands only for the file it read: a file
// edited since, in place and to the same size (the board form's flag put in
// by hand), is judged as it is now.
TEST_F(SaveWrite, AFileEditedSinceItWasReadIsJudgedAsItIsNow) {
    read_stored_history();
    std::string edited = old_save;
    edited[0] = '1';  // a board form with no board: refused
    write_file("salvare.in", edited);
    // An hour back, as an editor that keeps times may set it: a change seen
    // on every file system, however coarse its clock.
    const timespec times[2] = {{0, UTIME_OMIT}, {std::time(nullptr) - 3600, 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, "salvare.in", times, 0), 0);
    EXPECT_EQ(save(), "Talvenorix: jocul salvat refuzat a fost pastrat in salvare.in.bad\n");
    EXPECT_EQ(read_file("salvare.in.bad"), edited);
}

}  // namespace
