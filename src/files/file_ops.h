// The file operations of the file layer, from the walk that reaches a file
// to the rename that puts a new content in place: every one of them goes
// through here, so that a test can make any of them fail.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>
#include <sys/stat.h>
#include <sys/types.h>

namespace file_ops {

// Each as the system call of its name (the *at form, relative to a folder
// descriptor), returning -1 with errno set on failure.
struct FileOps {
    std::function<int(int dir, const char* name, int flags, mode_t mode)> open;
    std::function<ssize_t(int fd, void* data, std::size_t size)> read;
    std::function<ssize_t(int fd, const void* data, std::size_t size)> write;
    std::function<off_t(int fd, off_t offset, int whence)> lseek;
    std::function<int(int fd, off_t size)> ftruncate;
    std::function<int(int fd)> fsync;
    std::function<int(int fd)> close;
    std::function<int(int fd)> dup;  // F_DUPFD_CLOEXEC
    std::function<int(int fd, struct stat* info)> fstat;
    std::function<int(int dir, const char* name, struct stat* info, int flags)> fstatat;
    std::function<int(int dir, const char* name, int how, int flags)> faccessat;
    std::function<ssize_t(int dir, const char* name, char* text, std::size_t size)> readlink;
    std::function<int(int fd, mode_t mode)> fchmod;
    std::function<int(int fd, uid_t owner, gid_t group)> fchown;
    std::function<int(int from_dir, const char* from, int to_dir, const char* to)> rename;
    std::function<int(int from_dir, const char* from, int to_dir, const char* to)> link;
    std::function<int(int dir, const char* name)> unlink;
    // The names in the open folder `dir` (without "." and ".."): 0 or an errno.
    std::function<int(int dir, std::vector<std::string>& names)> list;
};

FileOps system_file_ops();
// Installs `ops` (the system's where a member is empty); returns the previous.
FileOps set_file_ops(FileOps ops);
// The operations in use.
const FileOps& ops();

}  // namespace file_ops
