// A save that fails at any step leaves the old file whole, and a save never
// writes anywhere but the file meant: not through planted links, not over a
// file the player protected or pointed elsewhere.
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <regex>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "save_write_fixture.h"

namespace {

using namespace puzzles_test;
namespace fs = std::filesystem;

mode_t mode_of(const char* path) {
    struct stat info {};
    stat(path, &info);
    return info.st_mode & 07777;
}

// File operations that fail the `fail_at`-th call of any of them.
file_ops::FileOps failing_at(int fail_at, int& calls) {
    file_ops::FileOps real = file_ops::system_file_ops();
    auto fails = [fail_at, &calls] {
        if (++calls != fail_at) return false;
        errno = ENOSPC;
        return true;
    };
    file_ops::FileOps ops;
    ops.open = [=](int dir, const char* path, int flags, mode_t mode) {
        return fails() ? -1 : real.open(dir, path, flags, mode);
    };
    ops.write = [=](int fd, const void* data, std::size_t size) {
        return fails() ? ssize_t{-1} : real.write(fd, data, size);
    };
    ops.fsync = [=](int fd) { return fails() ? -1 : real.fsync(fd); };
    ops.close = [=](int fd) {
        int result = real.close(fd);  // the descriptor is gone either way
        return fails() ? -1 : result;
    };
    ops.rename = [=](int from_dir, const char* from, int to_dir, const char* to) {
        return fails() ? -1 : real.rename(from_dir, from, to_dir, to);
    };
    ops.fchmod = [=](int fd, mode_t mode) { return fails() ? -1 : real.fchmod(fd, mode); };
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
        file_ops::set_file_ops(failing_at(step, calls));
        const std::string said = save();
        file_ops::set_file_ops({});
        if (calls < step) break;  // every step has failed once

        const std::string now = read_file("salvare.in");
        EXPECT_TRUE(now == old_save || now == saved) << now;
        EXPECT_EQ(leftovers(), std::vector<std::string>{});
        if (now == old_save) {
            EXPECT_FALSE(replaced_once) << "the file came back after it had been replaced";
            // The file the player knows, never the temporary name.
            EXPECT_EQ(said, "Talvenorix: jocul nu a putut fi salvat in salvare.in (discul este plin)\n");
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

    file_ops::FileOps ops;
    ops.write = [](int fd, const void* data, std::size_t size) {
        return ::write(fd, data, size < 7 ? size : 7);
    };
    file_ops::set_file_ops(ops);
    EXPECT_EQ(save(), "");
    EXPECT_EQ(read_file("salvare.in"), saved);

    // A write that makes no progress is a failure, not an endless loop.
    ops.write = [](int, const void*, std::size_t) { return ssize_t{0}; };
    file_ops::set_file_ops(ops);
    write_file("salvare.in", old_save);
    EXPECT_NE(save(), "");
    EXPECT_EQ(read_file("salvare.in"), old_save);
}

TEST_F(SaveWrite, ASaveFileThatIsNotARegularFileIsLeftAndReported) {
    fs::remove("salvare.in");
    fs::create_directory("salvare.in");
    write_file("salvare.in/keep", "x");
    EXPECT_EQ(save(), "Talvenorix: jocul nu a putut fi salvat in salvare.in (este un folder, nu un fisier)\n");
    EXPECT_EQ(read_file("salvare.in/keep"), "x");
    fs::remove_all("salvare.in");

    ASSERT_EQ(mkfifo("salvare.in", 0644), 0);
    EXPECT_EQ(save(), "Talvenorix: jocul nu a putut fi salvat in salvare.in (nu este un fisier obisnuit)\n");
    EXPECT_TRUE(fs::is_fifo("salvare.in"));
    EXPECT_FALSE(citire_salvare()) << "and it is never read, so nothing hangs";
    EXPECT_EQ(leftovers(), std::vector<std::string>{});
}

TEST_F(SaveWrite, AReadOnlySaveFileIsNotReplaced) {
    ASSERT_EQ(chmod("salvare.in", 0444), 0);
    EXPECT_EQ(save(), "Talvenorix: jocul nu a putut fi salvat in salvare.in (nu aveti dreptul de acces la fisier)\n");
    EXPECT_EQ(read_file("salvare.in"), old_save);
    EXPECT_EQ(mode_of("salvare.in"), 0444u);
    EXPECT_EQ(leftovers(), std::vector<std::string>{});
}

// The mode the new file takes over, always with the owner's read and
// write: a file no one can read back would lose every later board.
TEST_F(SaveWrite, TheNewFileKeepsTheModeOfTheOldOneReadableByItsOwner) {
    struct ModeCase {
        mode_t old_mode;  // 0: no file yet
        mode_t umask;
        mode_t new_mode;
    } cases[] = {{0600, 022, 0600}, {0640, 077, 0640}, {0200, 022, 0600}, {0, 027, 0640}, {0, 0277, 0600}};
    for (const ModeCase& c : cases) {
        SCOPED_TRACE(testing::Message() << std::oct << c.old_mode << " umask " << c.umask);
        fs::remove("salvare.in");
        if (c.old_mode != 0) {
            write_file("salvare.in", old_save);
            ASSERT_EQ(chmod("salvare.in", c.old_mode), 0);
        }
        const mode_t mask = umask(c.umask);
        const std::string said = save();
        umask(mask);
        EXPECT_EQ(mode_of("salvare.in"), c.new_mode);
        ASSERT_EQ(chmod("salvare.in", 0600), 0);
        const auto saved = read_file("salvare.in");
        EXPECT_EQ(saved.rfind("1\n", 0), 0u) << "the board form: " << saved;
    }
}

// Another account that opens the temporary file while it is new keeps what
// it opened: the file never carries, even for a moment, a permission the
// file it replaces does not have.
TEST_F(SaveWrite, TheTemporaryFileIsNeverMoreOpenThanTheFileItReplaces) {
    file_ops::FileOps real = file_ops::system_file_ops();
    std::vector<mode_t> created;
    file_ops::FileOps ops;
    ops.open = [&](int dir, const char* path, int flags, mode_t mode) {
        const int fd = real.open(dir, path, flags, mode);
        struct stat info {};
        if (fd >= 0 && (flags & O_CREAT) != 0 && fstat(fd, &info) == 0) created.push_back(info.st_mode & 0777);
        return fd;
    };
    const mode_t mask = umask(022);
    for (const char* stored : {old_save.c_str(), refused.c_str()}) {  // the save, then the save and its copy
        SCOPED_TRACE(stored);
        fs::remove("salvare.in.bad");
        write_file("salvare.in", stored);
        ASSERT_EQ(chmod("salvare.in", 0600), 0);
        created.clear();
        file_ops::set_file_ops(ops);
        EXPECT_EQ(save().find("nu a putut"), std::string::npos);
        file_ops::set_file_ops({});
        ASSERT_FALSE(created.empty());
        for (mode_t mode : created) EXPECT_EQ(mode & 077, 0u) << std::oct << mode;
    }
    umask(mask);
}

TEST_F(SaveWrite, AFolderDeletedUnderTheGameIsSaidSo) {
    fs::remove("salvare.in");
    const std::string gone = dir();
    fs::remove(gone);
    EXPECT_EQ(save(), "Talvenorix: jocul nu a putut fi salvat in salvare.in (folderul sau nu mai exista)\n");
    fs::create_directory(gone);  // for the fixture to remove
}

TEST_F(SaveWrite, ALinkAtSalvareInHasItsTargetReplacedAndStays) {
    scriere_salvare(true);
    const std::string saved = read_file("salvare.in");
    fs::create_directories("synced/deeper");
    fs::create_directory_symlink("synced", "through");  // a folder link of the user's own
    for (const char* link_text : {"synced/deeper/game", "SELF/synced/deeper/game", "hop", "through/deeper/game"}) {
        SCOPED_TRACE(link_text);
        fs::remove("salvare.in");
        fs::remove("hop");
        write_file("synced/deeper/game", old_save);
        ASSERT_EQ(chmod("synced/deeper/game", 0640), 0);
        std::string target = link_text;
        if (target.rfind("SELF", 0) == 0) target = dir() + target.substr(4);  // absolute
        if (target == "hop") fs::create_symlink("synced/deeper/game", "hop");  // a chain
        fs::create_symlink(target, "salvare.in");

        EXPECT_EQ(save(), "");
        EXPECT_TRUE(fs::is_symlink("salvare.in"));
        EXPECT_EQ(read_file("synced/deeper/game"), saved);
        EXPECT_EQ(mode_of("synced/deeper/game"), 0640u);
        EXPECT_EQ(leftovers(), std::vector<std::string>{});
    }
    // A link to nowhere yet: its target is made.
    fs::remove("synced/deeper/game");
    EXPECT_EQ(save(), "");
    EXPECT_EQ(read_file("synced/deeper/game"), saved);
}

TEST_F(SaveWrite, PlantedLinksAtTheTemporaryNameAreNeverWrittenThrough) {
    scriere_salvare(true);
    const std::string saved = read_file("salvare.in");
    write_file("salvare.in", old_save);
    write_file("elsewhere", "not the game's\n");
    // At the old fixed name: a symbolic link and a hard link.
    fs::create_symlink("elsewhere", "salvare.in.tmp");
    fs::create_hard_link("elsewhere", "salvare.in.tmp-hard");
    EXPECT_EQ(save(), "");
    EXPECT_EQ(read_file("salvare.in"), saved);

    // At the very name the writer picks, planted just before it opens it.
    write_file("salvare.in", old_save);
    file_ops::FileOps real = file_ops::system_file_ops();
    int planted = 0;
    file_ops::FileOps ops;
    ops.open = [&](int dir, const char* path, int flags, mode_t mode) {
        if ((flags & O_CREAT) != 0 && planted++ == 0) fs::create_symlink("elsewhere", path);
        return real.open(dir, path, flags, mode);
    };
    file_ops::set_file_ops(ops);
    EXPECT_EQ(save(), "");
    file_ops::set_file_ops({});
    EXPECT_EQ(planted, 2) << "the planted name is refused and another one taken";
    EXPECT_EQ(read_file("salvare.in"), saved);
    EXPECT_EQ(read_file("elsewhere"), "not the game's\n");
    EXPECT_TRUE(fs::is_symlink("salvare.in.tmp"));
}

TEST_F(SaveWrite, ARefusedStoredFileIsKeptAsBadBeforeItIsReplaced) {
    scriere_salvare(true);
    const std::string saved = read_file("salvare.in");
    for (const char* older : {"", "an older refused file\n"}) {
        SCOPED_TRACE(older);
        if (*older != '\0') write_file("salvare.in.bad", older);
        write_file("salvare.in", refused);
        EXPECT_EQ(save(), "Talvenorix: jocul salvat refuzat a fost pastrat in salvare.in.bad\n");
        EXPECT_EQ(read_file("salvare.in.bad"), refused);
        EXPECT_EQ(read_file("salvare.in"), saved);
    }
    // A file the reader takes is simply replaced.
    EXPECT_EQ(save(), "");
    EXPECT_EQ(read_file("salvare.in.bad"), refused);
    EXPECT_EQ(leftovers(), std::vector<std::string>{});
}

// An older salvare.in.bad the user may not write (kept read-only on
// purpose) is never replaced by the next refused copy: the save stops, and
// both files stay as they were.
TEST_F(SaveWrite, AReadOnlyOlderCopyIsNotReplaced) {
    write_file("salvare.in", refused);
    write_file("salvare.in.bad", "an older refused file\n");
    ASSERT_EQ(chmod("salvare.in.bad", 0444), 0);
    EXPECT_EQ(save(),
              "Talvenorix: jocul salvat refuzat nu a putut fi pastrat, asa ca nu a fost inlocuit: "
              "salvare.in.bad (nu aveti dreptul de acces la fisier)\n");
    EXPECT_EQ(read_file("salvare.in.bad"), "an older refused file\n");
    EXPECT_EQ(mode_of("salvare.in.bad"), 0444u);
    EXPECT_EQ(read_file("salvare.in"), refused);
    EXPECT_EQ(leftovers(), std::vector<std::string>{});
}

nlink_t links_of(const char* path) {
    struct stat info {};
    lstat(path, &info);
    return info.st_nlink;
}

// Where the refused copy goes, and what is said: a copy beside salvare.in
// in the game's folder, even through the player's own link, and "kept"
// only when this save kept one.
TEST_F(SaveWrite, TheRefusedCopyIsMadeOnlyBesideSalvareInAndSaidOnlyWhenMade) {
    fs::create_directory("synced");
    write_file("synced/game", refused);
    fs::remove("salvare.in");
    fs::create_symlink("synced/game", "salvare.in");
    EXPECT_EQ(save(), "Talvenorix: jocul salvat refuzat a fost pastrat in salvare.in.bad\n");
    EXPECT_EQ(read_file("salvare.in.bad"), refused);
    EXPECT_FALSE(fs::exists("synced/game.bad"));
    EXPECT_TRUE(fs::is_symlink("salvare.in"));
    EXPECT_EQ(links_of("synced/game"), 1u);

    // Two names of one refused file, as an older save could leave them: the
    // copy is there already, and the save leaves each name a file of its own.
    fs::remove("salvare.in");
    fs::remove("salvare.in.bad");
    write_file("salvare.in", refused);
    fs::create_hard_link("salvare.in", "salvare.in.bad");
    for (int run = 0; run < 3; ++run) {
        SCOPED_TRACE(run);
        EXPECT_EQ(save(), "");
        EXPECT_EQ(read_file("salvare.in.bad"), refused);
        EXPECT_EQ(links_of("salvare.in"), 1u);
        EXPECT_EQ(links_of("salvare.in.bad"), 1u);
        EXPECT_EQ(leftovers(), std::vector<std::string>{});
    }
}

// Whether an open of `path` is a read of salvare.in, refused (EACCES) as it
// is for a player with a file of mode 0200: root reads any file.
bool read_refused(const char* path, int flags) {
    if ((flags & (O_CREAT | O_DIRECTORY)) != 0 || std::string(path) != "salvare.in") return false;
    errno = EACCES;
    return true;
}

// A refused file the player may write but not read (mode 0200) is kept
// through a second name, made only once the new content is ready; a save
// that fails after it takes that name away again.
TEST_F(SaveWrite, AnUnreadableRefusedFileKeepsNoSecondNameWhenTheSaveFails) {
    file_ops::FileOps real = file_ops::system_file_ops();
    for (bool rename_fails : {true, false}) {
        SCOPED_TRACE(rename_fails ? "the rename fails" : "the save succeeds");
        fs::remove("salvare.in.bad");
        write_file("salvare.in", refused);
        file_ops::FileOps ops;
        ops.open = [&](int dir, const char* path, int flags, mode_t mode) {
            return read_refused(path, flags) ? -1 : real.open(dir, path, flags, mode);
        };
        ops.rename = [&](int from_dir, const char* from, int to_dir, const char* to) {
            if (rename_fails && std::string(to) == "salvare.in") {
                errno = EIO;
                return -1;
            }
            return real.rename(from_dir, from, to_dir, to);
        };
        file_ops::set_file_ops(ops);
        const std::string said = save();
        file_ops::set_file_ops({});
        EXPECT_EQ(links_of("salvare.in"), 1u);
        EXPECT_EQ(leftovers(), std::vector<std::string>{});
        if (rename_fails) {
            EXPECT_EQ(said, "Talvenorix: jocul nu a putut fi salvat in salvare.in (eroare de citire sau scriere pe disc)\n");
            EXPECT_EQ(read_file("salvare.in"), refused);
            EXPECT_FALSE(fs::exists("salvare.in.bad"));
        } else {
            EXPECT_EQ(said, "Talvenorix: jocul salvat refuzat a fost pastrat in salvare.in.bad\n");
            EXPECT_EQ(read_file("salvare.in.bad"), refused);
            EXPECT_EQ(links_of("salvare.in.bad"), 1u);
        }
    }
}

// The kept copy is on disk, its folder flushed, before the file it keeps
// is replaced: a crash between the two must not lose the refused board. A
// second name (for a file root alone can read) as much as a copy.
TEST_F(SaveWrite, TheKeptCopyIsFlushedBeforeTheRefusedFileIsReplaced) {
    file_ops::FileOps real = file_ops::system_file_ops();
    for (bool readable : {true, false}) {
        SCOPED_TRACE(readable ? "a copy" : "a second name");
        fs::remove("salvare.in.bad");
        write_file("salvare.in", refused);
        std::vector<std::string> steps;
        int folder = -1;
        file_ops::FileOps ops;
        ops.open = [&](int dir, const char* path, int flags, mode_t mode) {
            if (!readable && read_refused(path, flags)) return -1;
            const int fd = real.open(dir, path, flags, mode);
            if ((flags & O_DIRECTORY) != 0 && std::string(path) == ".") folder = fd;
            return fd;
        };
        ops.fsync = [&](int fd) {
            if (fd == folder) steps.push_back("folder flushed");
            return real.fsync(fd);
        };
        ops.rename = [&](int from_dir, const char* from, int to_dir, const char* to) {
            steps.push_back(std::string("renamed to ") + to);
            return real.rename(from_dir, from, to_dir, to);
        };
        file_ops::set_file_ops(ops);
        EXPECT_EQ(save(), "Talvenorix: jocul salvat refuzat a fost pastrat in salvare.in.bad\n");
        file_ops::set_file_ops({});
        const std::vector<std::string> expected = {"renamed to salvare.in.bad", "folder flushed",
                                                   "renamed to salvare.in", "folder flushed"};
        EXPECT_EQ(steps, expected);
    }
}

}  // namespace
