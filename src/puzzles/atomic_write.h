// Replaces a file's whole content so that a crash, a kill or a full disk at
// any moment leaves either the old file or the new one, never a mix, and
// never writes anywhere but the file meant.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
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
};

FileOps system_file_ops();
// Installs `ops` (the system's when a member is empty); returns the previous.
FileOps set_file_ops(FileOps ops);

// What failed: the errno (or regular_file::not_regular) and the file it
// concerns.
struct Failure {
    int error = 0;
    std::string path;
};

// The file that a write to `path` replaces: `path` itself, or, when it is a
// symbolic link, the file it leads to (which need not exist yet).
// Fails for a chain of links that does not end.
bool resolve(const std::string& path, std::string& target, Failure& failure);

// Writes `size` bytes to a new file of a unique name beside the file that
// `path` resolves to, flushes them to disk and renames the result over it:
// a link at `path` stays and its target gets the content. The temporary
// file is created exclusively (never through a planted link) with the mode
// of the file it replaces (0644, less the umask, for a new one). A file
// that is not a regular file, or that the user may not write, is not
// replaced. Returns true, or false with `failure` filled; then the file is
// as it was and the temporary file is gone.
bool replace_file(const std::string& path, const char* data, std::size_t size, Failure& failure);

// Keeps the file that `path` resolves to as that name + `suffix` (replacing
// an older one), leaving the file itself in place. Returns the name kept,
// or an empty string with `failure` filled.
std::string keep_copy(const std::string& path, const char* suffix, Failure& failure);

}  // namespace atomic_write
