// Replaces a file's whole content so that a crash, a kill or a full disk at
// any moment leaves either the old file or the new one, never a mix, and
// never writes anywhere but the file meant.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>
#include <sys/stat.h>
#include <sys/types.h>

#include "puzzles/path_walk.h"

namespace atomic_write {

using path_walk::Failure;
using path_walk::Place;

// The file operations the writer uses, replaceable so that a test can make
// any step fail. Names are relative to the folder descriptor given.
struct FileOps {
    std::function<int(int dir, const char* name, int flags, mode_t mode)> open;
    std::function<ssize_t(int fd, const void* data, std::size_t size)> write;
    std::function<int(int fd)> fsync;
    std::function<int(int fd)> close;
    std::function<int(int from_dir, const char* from, int to_dir, const char* to)> rename;
    std::function<int(int dir, const char* name)> unlink;
    std::function<int(int fd, mode_t mode)> fchmod;
};

FileOps system_file_ops();
// Installs `ops` (the system's when a member is empty); returns the previous.
FileOps set_file_ops(FileOps ops);

// The file a save replaces, checked before anything is touched.
struct Target {
    Place place;  // as path_walk reached it
    bool exists = false;
    struct stat info {};
};
// Checks that the file at `place` may be replaced: a regular file (or none
// yet) that the user may write, in a folder where the user may replace it.
// A file that fails is never moved, linked or replaced.
bool check_target(Place place, Target& target, Failure& failure);

// Runs once the new content is on disk, just before it replaces the old
// file; false (with `failure` filled) stops the save there.
using BeforeReplace = std::function<bool(const Target& target, Failure& failure)>;

// Writes `size` bytes to a new file of a unique name beside `target` (in its
// folder, through the folder's descriptor), flushes them to disk and renames
// the result over it. The temporary file is created exclusively (never
// through a planted link); it takes over the owner, group and mode of the
// file it replaces where the process may set them (0644 less the umask for a
// new one), always with the owner's read and write, and without any access
// for the group and others where the group could not be kept. Returns true,
// or false with `failure` filled; then the file is as it was and the
// temporary file is gone.
bool replace_file(const Target& target, const char* data, std::size_t size, Failure& failure,
                  const BeforeReplace& before = {});

// How keep_copy went.
enum class Kept { copied, linked, already, failed };

// Keeps the content of `target` under the name `kept` in the folder `dir`
// (replacing an older file of that name only where check_target would let
// it replace `target`; fails otherwise): a copy written as replace_file
// writes, piece by piece, holes kept as holes; or, for a file the user may
// not read, a second name made just before the original is replaced
// (`linked`: call it from BeforeReplace, and take the second name away again
// when the replace fails). `already` when `kept` is already a name of that
// very file.
Kept keep_copy(const Target& target, int dir, const std::string& kept, Failure& failure);

// Takes the second name `kept` in `dir` away again when it still names `target`.
void take_back(const Target& target, int dir, const std::string& kept);

// Removes from the folder `dir` what interrupted writes to the files named
// `names` in it left: regular files of this user named as their temporary
// files are. The folder is read once.
void remove_temporaries(int dir, const std::vector<std::string>& names);

}  // namespace atomic_write
