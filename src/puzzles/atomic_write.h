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

namespace atomic_write {

// The file operations the writer uses, replaceable so that a test can make
// any step fail.
struct FileOps {
    std::function<int(const char* path, int flags, mode_t mode)> open;
    std::function<ssize_t(int fd, const void* data, std::size_t size)> write;
    std::function<int(int fd)> fsync;
    std::function<int(int fd)> close;
    std::function<int(const char* from, const char* to)> rename;
    std::function<int(const char* path)> unlink;
    std::function<int(int fd, mode_t mode)> fchmod;
};

FileOps system_file_ops();
// Installs `ops` (the system's when a member is empty); returns the previous.
FileOps set_file_ops(FileOps ops);

// What failed: the errno (or one of regular_file's own codes) and the file
// the player knows it by: the name given, or where the player's link leads.
struct Failure {
    int error = 0;
    std::string path;
};

// The file that a write to `path` replaces: `path` itself, or, when it is a
// symbolic link of the user the game runs as, the file it leads to (which
// need not exist yet). Another account's link is refused
// (regular_file::foreign_link): in a shared folder it could steer the game
// into any file. Fails also for a chain of links that does not end.
bool resolve(const std::string& path, std::string& target, Failure& failure);

// The file a save replaces, checked before anything is touched.
struct Target {
    std::string path;  // as resolve() gives it
    bool exists = false;
    struct stat info {};
};
// Resolves `path` and checks that the file may be replaced: a regular file
// (or none yet) that the user may write, in a folder where the user may
// replace it. A file that fails is never moved, linked or replaced.
bool check_target(const std::string& path, Target& target, Failure& failure);

// Runs once the new content is on disk, just before it replaces the old
// file; false (with `failure` filled) stops the save there.
using BeforeReplace = std::function<bool(const Target& target, Failure& failure)>;

// Writes `size` bytes to a new file of a unique name beside the file that
// `path` resolves to, flushes them to disk and renames the result over it:
// a link at `path` stays and its target gets the content. The temporary
// file is created exclusively (never through a planted link); it takes over
// the owner, group and mode of the file it replaces where the process may
// set them (0644 less the umask for a new one), always with the owner's
// read and write. Returns true, or false with `failure` filled; then the
// file is as it was and the temporary file is gone.
bool replace_file(const std::string& path, const char* data, std::size_t size, Failure& failure,
                  const BeforeReplace& before = {});

// How keep_copy went.
enum class Kept { copied, linked, already, failed };

// Keeps the content of `target` under the name `kept` (replacing an older
// file of that name only where check_target would let it replace
// `target`; fails otherwise): a copy written as replace_file writes, or, for a file
// the user may not read, a second name made just before the original is
// replaced (`linked`: call it from BeforeReplace, and take the second name
// away again when the replace fails). `already` when `kept` is already a
// name of that very file.
Kept keep_copy(const Target& target, const std::string& kept, Failure& failure);

// Takes the second name `kept` away again when it still names `target`.
void take_back(const Target& target, const std::string& kept);

// Removes from `folder` what interrupted writes to those of `paths` that
// lie in it left: regular files of this user named as their temporary
// files are. The folder is read once.
void remove_temporaries(const std::string& folder, const std::vector<std::string>& paths);

// The folder of `path` ("." for a bare name).
std::string folder_of(const std::string& path);

}  // namespace atomic_write
