// A save whatever the memory, the disk and the names of the file: memory
// that runs out fails only that save, a huge refused file is copied in
// pieces, and a second name of the file is said to keep the old content.
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <memory>
#include <new>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "save_write_fixture.h"

namespace {

using namespace puzzles_test;
namespace fs = std::filesystem;

// Memory that runs out at any step of a save fails that save with its line
// and leaves the old file (or the new one, once in place), the refused copy
// as it should be, and no temporary file: it never ends the game unsaved.
TEST_F(SaveWrite, AnAllocationFailureAtAnyStepFailsOnlyThatSave) {
    for (const std::string& stored : {old_save, refused}) {
        SCOPED_TRACE(stored);
        bool replaced_once = false;
        for (int step = 1;; ++step) {
            SCOPED_TRACE(step);
            fs::remove("salvare.in.bad");
            write_file("salvare.in", stored);
            int calls = 0;
            auto throws = [step, &calls] {
                if (++calls == step) throw std::bad_alloc();
            };
            file_ops::FileOps real = file_ops::system_file_ops();
            file_ops::FileOps ops;
            ops.open = [&](int dir, const char* path, int flags, mode_t mode) {
                throws();
                return real.open(dir, path, flags, mode);
            };
            ops.write = [&](int fd, const void* data, std::size_t size) {
                throws();
                return real.write(fd, data, size);
            };
            ops.fsync = [&](int fd) {
                throws();
                return real.fsync(fd);
            };
            ops.close = [&](int fd) {
                real.close(fd);  // the descriptor is gone either way
                throws();
                return 0;
            };
            ops.rename = [&](int from_dir, const char* from, int to_dir, const char* to) {
                throws();
                return real.rename(from_dir, from, to_dir, to);
            };
            ops.fchmod = [&](int fd, mode_t mode) {
                throws();
                return real.fchmod(fd, mode);
            };
            file_ops::set_file_ops(ops);
            bool saved = false;
            ::testing::internal::CaptureStderr();
            EXPECT_NO_THROW(saved = scriere_salvare(true));
            const std::string said = ::testing::internal::GetCapturedStderr();
            file_ops::set_file_ops({});
            if (calls < step) break;  // every step has failed once

            EXPECT_EQ(leftovers(), std::vector<std::string>{});
            const std::string now = read_file("salvare.in");
            if (now == stored) {
                EXPECT_FALSE(saved);
                EXPECT_NE(said.find("jocul nu a putut fi salvat in salvare.in (memoria nu ajunge)\n"), std::string::npos)
                    << said;
            } else {
                replaced_once = true;
                EXPECT_TRUE(saved) << "a save that is in place is said to have failed: " << said;
                EXPECT_EQ(now.rfind("1\n", 0), 0u) << now;
            }
            if (stored == refused && now != stored) {
                EXPECT_EQ(read_file("salvare.in.bad"), refused);
            }
        }
        EXPECT_TRUE(replaced_once);
    }
}

// A save file with a second name (a hard link in another folder): the save
// gives only salvare.in the new content, and says that the other name keeps
// the old one.
TEST_F(SaveWrite, ASaveFileOfSeveralNamesSaysItsOtherNamesKeepTheOldContent) {
    fs::create_directory("elsewhere");
    fs::create_hard_link("salvare.in", "elsewhere/salvare.in");
    EXPECT_EQ(save(),
              "Talvenorix: salvare.in avea si alte nume (legaturi fizice); acestea pastreaza continutul de "
              "dinainte de salvare\n");
    EXPECT_EQ(read_file("elsewhere/salvare.in"), old_save);
    EXPECT_EQ(read_file("salvare.in").rfind("1\n", 0), 0u);
    EXPECT_EQ(save(), "") << "one name now";
}

// The address space this process uses now, in bytes.
rlim_t address_space() {
    std::ifstream statm("/proc/self/statm");
    rlim_t pages = 0;
    statm >> pages;
    return pages * static_cast<rlim_t>(sysconf(_SC_PAGESIZE));
}

// What a save in a child process did: its exit code (126 when the save let
// an exception out, 128 + signal when it was killed) and all it said.
struct ChildSave {
    int code = -1;
    std::string said;
};

// Saves the board form in a child process that may map at most `room` bytes
// more than it has, with `ops` as its file operations.
ChildSave save_in_child(rlim_t room, const file_ops::FileOps& ops) {
    int out[2];
    if (pipe(out) != 0) return {};
    const pid_t child = fork();
    if (child == 0) {
        close(out[0]);
        dup2(out[1], 2);
        const rlim_t limit = address_space() + room;
        const rlimit memory{limit, limit};
        if (setrlimit(RLIMIT_AS, &memory) != 0) _exit(120);
        file_ops::set_file_ops(ops);
        try {
            _exit(scriere_salvare(true) ? 0 : 1);
        } catch (...) {
            _exit(126);  // the save let an exception out
        }
    }
    close(out[1]);
    ChildSave result;
    char buffer[1024];
    for (ssize_t got; (got = read(out[0], buffer, sizeof buffer)) > 0;) result.said.append(buffer, static_cast<std::size_t>(got));
    close(out[0]);
    int status = 0;
    waitpid(child, &status, 0);
    result.code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return result;
}

// A refused file of 1 GiB (sparse, as another account can plant one in a
// shared folder) is kept by a copy made in pieces: a process that may not map
// even a quarter of it saves the board, the copy's holes stay holes, and a
// copy that runs out of disk stops the save with nothing replaced.
TEST_F(SaveWrite, AHugeRefusedFileIsCopiedInPiecesWhateverTheMemory) {
    constexpr off_t huge = off_t{1} << 30;
    const std::string middle = "data in the middle";
    {
        write_file("salvare.in", refused);
        const int fd = ::open("salvare.in", O_WRONLY);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(pwrite(fd, middle.data(), middle.size(), huge / 2), static_cast<ssize_t>(middle.size()));
        ASSERT_EQ(ftruncate(fd, huge), 0);
        close(fd);
    }
    constexpr rlim_t room = rlim_t{256} << 20;

    // The disk full once the copy is under way.
    file_ops::FileOps real = file_ops::system_file_ops();
    auto copy_fd = std::make_shared<int>(-1);
    auto writes = std::make_shared<int>(0);
    file_ops::FileOps full;
    full.open = [=](int dir, const char* path, int flags, mode_t mode) {
        const int fd = real.open(dir, path, flags, mode);
        if (std::string(path).rfind("salvare.in.bad.tmp-", 0) == 0) *copy_fd = fd;
        return fd;
    };
    full.write = [=](int fd, const void* data, std::size_t size) {
        if (fd == *copy_fd && ++*writes == 2) {
            errno = ENOSPC;
            return ssize_t{-1};
        }
        return real.write(fd, data, size);
    };
    const ChildSave stopped = save_in_child(room, full);
    EXPECT_EQ(stopped.code, 1);
    EXPECT_EQ(stopped.said,
              "Talvenorix: jocul salvat refuzat nu a putut fi pastrat, asa ca nu a fost inlocuit: salvare.in.bad "
              "(discul este plin)\n");
    EXPECT_EQ(fs::file_size("salvare.in"), static_cast<std::uintmax_t>(huge));
    EXPECT_FALSE(fs::exists("salvare.in.bad"));
    EXPECT_EQ(leftovers(), std::vector<std::string>{});

    const ChildSave saved = save_in_child(room, {});
    EXPECT_EQ(saved.code, 0);
    EXPECT_EQ(saved.said, "Talvenorix: jocul salvat refuzat a fost pastrat in salvare.in.bad\n");
    EXPECT_EQ(read_file("salvare.in").rfind("1\n", 0), 0u);
    struct stat kept {};
    ASSERT_EQ(stat("salvare.in.bad", &kept), 0);
    EXPECT_EQ(kept.st_size, huge);
    EXPECT_LT(kept.st_blocks * 512, off_t{1} << 20) << "the holes take no disk";
    std::ifstream copy("salvare.in.bad", std::ios::binary);
    std::string head(refused.size(), '\0'), found(middle.size(), '\0');
    copy.read(head.data(), static_cast<std::streamsize>(head.size()));
    copy.seekg(huge / 2);
    copy.read(found.data(), static_cast<std::streamsize>(found.size()));
    EXPECT_EQ(head, refused);
    EXPECT_EQ(found, middle);
    EXPECT_EQ(leftovers(), std::vector<std::string>{});
}

}  // namespace
