// A save that fails at any step leaves the old file whole.
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>

#include "puzzles/atomic_write.h"
#include "puzzles/save_file.h"
#include "puzzles_fixture.h"
#include "save_board_fixture.h"

namespace {

using namespace puzzles_test;
namespace fs = std::filesystem;

const std::string old_save = "0\n1 0 0 0 0 0 0 0 0 0 1\n0 0 0 0 0 0 0 0 0 0 0\n0 0 0 0 0 0 0 0 0 0 0\n";

class SaveWrite : public InTempDir {
protected:
    void SetUp() override {
        InTempDir::SetUp();
        write_file("salvare.in", old_save);
        set_saved_game();
    }
    void TearDown() override {
        atomic_write::set_file_ops({});
        InTempDir::TearDown();
    }

    // Saves the board form, returning what was said on standard error.
    static std::string save() {
        ::testing::internal::CaptureStderr();
        scriere_salvare(true);
        return ::testing::internal::GetCapturedStderr();
    }
};

// File operations that fail the `fail_at`-th call of any of them.
atomic_write::FileOps failing_at(int fail_at, int& calls) {
    atomic_write::FileOps real = atomic_write::system_file_ops();
    auto fails = [fail_at, &calls] {
        if (++calls != fail_at) return false;
        errno = ENOSPC;
        return true;
    };
    atomic_write::FileOps ops;
    ops.open = [=](const char* path, int flags, mode_t mode) { return fails() ? -1 : real.open(path, flags, mode); };
    ops.write = [=](int fd, const void* data, std::size_t size) {
        return fails() ? ssize_t{-1} : real.write(fd, data, size);
    };
    ops.fsync = [=](int fd) { return fails() ? -1 : real.fsync(fd); };
    ops.close = [=](int fd) {
        int result = real.close(fd);  // the descriptor is gone either way
        return fails() ? -1 : result;
    };
    ops.rename = [=](const char* from, const char* to) { return fails() ? -1 : real.rename(from, to); };
    return ops;
}

TEST_F(SaveWrite, AFailureAtAnyStepLeavesTheOldFile) {
    const std::string saved = [] {
        scriere_salvare(true);
        return read_file("salvare.in");
    }();
    bool replaced_once = false;
    for (int step = 1;; ++step) {
        SCOPED_TRACE(step);
        write_file("salvare.in", old_save);
        int calls = 0;
        atomic_write::set_file_ops(failing_at(step, calls));
        const std::string said = save();
        atomic_write::set_file_ops({});
        if (calls < step) break;  // every step has failed once

        const std::string now = read_file("salvare.in");
        EXPECT_TRUE(now == old_save || now == saved) << now;
        EXPECT_FALSE(fs::exists("salvare.in.tmp"));
        if (now == old_save) {
            EXPECT_FALSE(replaced_once) << "the file came back after it had been replaced";
            EXPECT_EQ(said, "Talvenorix: the game could not be saved (salvare.in: No space left on device)\n");
        } else {
            replaced_once = true;  // a failure after the rename loses nothing
            EXPECT_EQ(said, "");
        }
    }
    EXPECT_TRUE(replaced_once);
}

TEST_F(SaveWrite, ShortWritesStillWriteEverything) {
    scriere_salvare(true);
    const std::string saved = read_file("salvare.in");
    write_file("salvare.in", old_save);

    atomic_write::FileOps ops;
    ops.write = [](int fd, const void* data, std::size_t size) {
        return ::write(fd, data, size < 7 ? size : 7);
    };
    atomic_write::set_file_ops(ops);
    EXPECT_EQ(save(), "");
    EXPECT_EQ(read_file("salvare.in"), saved);

    // A write that makes no progress is a failure, not an endless loop.
    ops.write = [](int, const void*, std::size_t) { return ssize_t{0}; };
    atomic_write::set_file_ops(ops);
    write_file("salvare.in", old_save);
    EXPECT_NE(save(), "");
    EXPECT_EQ(read_file("salvare.in"), old_save);
}

TEST_F(SaveWrite, ASaveFileThatIsADirectoryIsLeftAndReported) {
    fs::remove("salvare.in");
    fs::create_directory("salvare.in");
    write_file("salvare.in/keep", "x");
    EXPECT_EQ(save(), "Talvenorix: the game could not be saved (salvare.in: Is a directory)\n");
    EXPECT_EQ(read_file("salvare.in/keep"), "x");
    EXPECT_FALSE(fs::exists("salvare.in.tmp"));
}

}  // namespace
