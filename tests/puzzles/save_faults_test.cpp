// A fault in any one call the save makes, from the walk to its file to the
// kept copy of a refused one, loses nothing: the file stays, an older kept
// copy stays unless the save got as far as replacing it, no temporary file
// is left, and the line names the file that failed.
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "save_write_fixture.h"

namespace {

using namespace puzzles_test;
namespace fs = std::filesystem;

const std::string older = "an older refused file\n";

// How salvare.in is when the save starts.
enum class Stored {
    taken,       // a file the reader takes
    refused,     // a file the reader refuses, to be copied first
    unreadable,  // the same, but the user may not read it (mode 0200): kept by a second name
    linked,      // the player's link to a file the reader takes
};

// Fails with EIO the `nth` call of `op` about the file `on`: a name given to
// it, or the name a descriptor given to it was opened by through the seam.
// An `on` ending in '-' stands for every name it begins (the temporaries).
struct Injector {
    std::string op, on;
    int nth = 1;
    bool unreadable = false;
    int seen = 0;
    std::map<int, std::string> names;

    bool strikes(const char* call, const std::string& name) {
        const bool about = !on.empty() && on.back() == '-' ? name.rfind(on, 0) == 0 : name == on;
        if (op != call || !about || ++seen != nth) return false;
        errno = EIO;
        return true;
    }
    bool strikes_at(const char* call, int fd) {
        const auto known = names.find(fd);
        return known != names.end() && strikes(call, known->second);
    }
    bool struck() const { return seen >= nth; }
};

file_ops::FileOps faulty(const std::shared_ptr<Injector>& in) {
    const file_ops::FileOps real = file_ops::system_file_ops();
    file_ops::FileOps ops;
    auto opened = [in](int fd, const std::string& name) {
        if (fd >= 0) in->names[fd] = name;
        return fd;
    };
    ops.open = [=](int dir, const char* name, int flags, mode_t mode) {
        const bool reading = (flags & (O_CREAT | O_DIRECTORY | O_PATH)) == 0 && (flags & O_ACCMODE) == O_RDONLY;
        if (in->unreadable && reading && std::string(name) == "salvare.in") {
            errno = EACCES;
            return -1;
        }
        if (in->strikes("open", name)) return -1;
        return opened(real.open(dir, name, flags, mode), name);
    };
    ops.close = [=](int fd) {
        in->names.erase(fd);
        return real.close(fd);
    };
    ops.dup = [=](int fd) {
        if (in->strikes_at("dup", fd)) return -1;
        return opened(real.dup(fd), in->names[fd]);
    };
    ops.read = [=](int fd, void* data, std::size_t size) {
        return in->strikes_at("read", fd) ? ssize_t{-1} : real.read(fd, data, size);
    };
    ops.lseek = [=](int fd, off_t offset, int whence) {
        return in->strikes_at("lseek", fd) ? off_t{-1} : real.lseek(fd, offset, whence);
    };
    ops.ftruncate = [=](int fd, off_t size) { return in->strikes_at("ftruncate", fd) ? -1 : real.ftruncate(fd, size); };
    ops.fsync = [=](int fd) { return in->strikes_at("fsync", fd) ? -1 : real.fsync(fd); };
    ops.fstat = [=](int fd, struct stat* info) { return in->strikes_at("fstat", fd) ? -1 : real.fstat(fd, info); };
    ops.fstatat = [=](int dir, const char* name, struct stat* info, int flags) {
        return in->strikes("fstatat", name) ? -1 : real.fstatat(dir, name, info, flags);
    };
    ops.readlink = [=](int dir, const char* name, char* text, std::size_t size) {
        const std::string about = *name != '\0' ? name : in->names[dir];
        return in->strikes("readlink", about) ? ssize_t{-1} : real.readlink(dir, name, text, size);
    };
    ops.rename = [=](int from_dir, const char* from, int to_dir, const char* to) {
        if (in->strikes("rename", to)) return -1;
        return real.rename(from_dir, from, to_dir, to);
    };
    ops.link = [=](int from_dir, const char* from, int to_dir, const char* to) {
        if (in->strikes("link", from)) return -1;
        return real.link(from_dir, from, to_dir, to);
    };
    return ops;
}

const std::string eio = " (eroare de citire sau scriere pe disc)\n";
const std::string not_saved = "Talvenorix: jocul nu a putut fi salvat in ";
const std::string not_kept = "Talvenorix: jocul salvat refuzat nu a putut fi pastrat, asa ca nu a fost inlocuit: ";

struct FaultCase {
    const char* op;
    const char* on;
    int nth;
    Stored stored;
    std::string said;
    const std::string* bad_after;  // salvare.in.bad afterwards; nullptr: none
};

TEST_F(SaveWrite, AFaultInAnyCallLosesNothing) {
    const std::string* const kept_older = &older;
    const FaultCase cases[] = {
        // Reaching and checking the file: a file not seen is never replaced.
        {"fstatat", "salvare.in", 1, Stored::taken, not_saved + "salvare.in" + eio, kept_older},
        {"fstatat", "salvare.in", 2, Stored::taken, not_saved + "salvare.in" + eio, kept_older},
        {"readlink", "salvare.in", 1, Stored::linked, not_saved + "salvare.in" + eio, kept_older},
        {"fstat", "salvare.in.tmp-", 1, Stored::taken, not_saved + "salvare.in" + eio, kept_older},
        // The refused file's copy: the save stops before anything is replaced.
        {"fstatat", "salvare.in.bad", 1, Stored::refused, not_kept + "salvare.in.bad" + eio, kept_older},
        {"dup", ".", 1, Stored::refused, not_kept + "salvare.in.bad" + eio, kept_older},
        {"open", "salvare.in", 1, Stored::refused, not_kept + "salvare.in" + eio, kept_older},
        {"fstat", "salvare.in", 1, Stored::refused, not_kept + "salvare.in (fisierul este ocupat)\n", kept_older},
        {"lseek", "salvare.in", 1, Stored::refused, not_kept + "salvare.in.bad" + eio, kept_older},
        {"read", "salvare.in", 1, Stored::refused, not_kept + "salvare.in.bad" + eio, kept_older},
        {"ftruncate", "salvare.in.bad.tmp-", 1, Stored::refused, not_kept + "salvare.in.bad" + eio, kept_older},
        {"fsync", "salvare.in.bad.tmp-", 1, Stored::refused, not_kept + "salvare.in.bad" + eio, kept_older},
        {"rename", "salvare.in.bad", 1, Stored::refused, not_kept + "salvare.in.bad" + eio, kept_older},
        {"link", "salvare.in", 1, Stored::unreadable, not_kept + "salvare.in" + eio, kept_older},
        {"rename", "salvare.in.bad", 1, Stored::unreadable, not_kept + "salvare.in.bad" + eio, kept_older},
        // The replace itself, once the refused file is kept: the copy stays,
        // a second name goes with the save it was made for.
        {"rename", "salvare.in", 1, Stored::refused, not_saved + "salvare.in" + eio, &refused},
        {"rename", "salvare.in", 1, Stored::unreadable, not_saved + "salvare.in" + eio, nullptr},
    };
    for (const FaultCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.op << " of " << c.on << " #" << c.nth << ", stored "
                                        << static_cast<int>(c.stored));
        for (const char* name : {"salvare.in", "salvare.in.bad", "game"}) fs::remove(name);
        const bool linked = c.stored == Stored::linked;
        const char* const holder = linked ? "game" : "salvare.in";  // the file behind salvare.in
        const std::string stored = c.stored == Stored::taken || linked ? old_save : refused;
        write_file(holder, stored);
        if (linked) fs::create_symlink("game", "salvare.in");
        write_file("salvare.in.bad", older);

        auto in = std::make_shared<Injector>();
        in->op = c.op;
        in->on = c.on;
        in->nth = c.nth;
        in->unreadable = c.stored == Stored::unreadable;
        file_ops::set_file_ops(faulty(in));
        const std::string said = save();
        file_ops::set_file_ops({});

        EXPECT_TRUE(in->struck()) << "the call was never made";
        EXPECT_EQ(said, c.said);
        EXPECT_EQ(read_file(holder), stored);
        if (linked) {
            EXPECT_TRUE(fs::is_symlink("salvare.in"));
        }
        if (c.bad_after != nullptr) {
            EXPECT_EQ(read_file("salvare.in.bad"), *c.bad_after);
        } else {
            EXPECT_FALSE(fs::exists("salvare.in.bad"));
        }
        struct stat info {};
        ASSERT_EQ(lstat("salvare.in", &info), 0);
        EXPECT_EQ(info.st_nlink, 1u) << "no second name is left";
        EXPECT_EQ(leftovers(), std::vector<std::string>{});
    }
}

}  // namespace
