// Replaces a file's whole content so that a crash, a kill or a full disk at
// any moment leaves either the old file or the new one, never a mix.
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

// Writes `size` bytes to `path` + ".tmp" in the same directory, flushes them
// to disk and renames the result over `path`. Returns 0, or the errno of the
// step that failed; then `path` is as it was and the temporary file is gone.
int replace_file(const std::string& path, const char* data, std::size_t size);

}  // namespace atomic_write
