// The system's file operations, or the ones a test installed instead.
#include "files/file_ops.h"

#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

namespace file_ops {

namespace {

FileOps& current() {
    static FileOps installed = system_file_ops();
    return installed;
}

int list_folder(int dir, std::vector<std::string>& names) {
    const int fd = ::openat(dir, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return errno;
    DIR* listing = ::fdopendir(fd);
    if (listing == nullptr) {
        const int error = errno;
        ::close(fd);
        return error;
    }
    errno = 0;
    while (const dirent* entry = ::readdir(listing)) {
        const std::string name = entry->d_name;
        if (name != "." && name != "..") names.push_back(name);
    }
    const int error = errno;
    ::closedir(listing);
    return error;
}

}  // namespace

FileOps system_file_ops() {
    FileOps o;
    o.open = [](int dir, const char* name, int flags, mode_t mode) { return ::openat(dir, name, flags, mode); };
    o.read = [](int fd, void* data, std::size_t size) { return ::read(fd, data, size); };
    o.write = [](int fd, const void* data, std::size_t size) { return ::write(fd, data, size); };
    o.lseek = [](int fd, off_t offset, int whence) { return ::lseek(fd, offset, whence); };
    o.ftruncate = [](int fd, off_t size) { return ::ftruncate(fd, size); };
    o.fsync = [](int fd) { return ::fsync(fd); };
    o.close = [](int fd) { return ::close(fd); };
    o.dup = [](int fd) { return ::fcntl(fd, F_DUPFD_CLOEXEC, 0); };
    o.fstat = [](int fd, struct stat* info) { return ::fstat(fd, info); };
    o.fstatat = [](int dir, const char* name, struct stat* info, int flags) {
        return ::fstatat(dir, name, info, flags);
    };
    o.faccessat = [](int dir, const char* name, int how, int flags) { return ::faccessat(dir, name, how, flags); };
    o.readlink = [](int dir, const char* name, char* text, std::size_t size) {
        return ::readlinkat(dir, name, text, size);
    };
    o.fchmod = [](int fd, mode_t mode) { return ::fchmod(fd, mode); };
    o.fchown = [](int fd, uid_t owner, gid_t group) { return ::fchown(fd, owner, group); };
    o.rename = [](int from_dir, const char* from, int to_dir, const char* to) {
        return ::renameat(from_dir, from, to_dir, to);
    };
    o.link = [](int from_dir, const char* from, int to_dir, const char* to) {
        return ::linkat(from_dir, from, to_dir, to, 0);
    };
    o.unlink = [](int dir, const char* name) { return ::unlinkat(dir, name, 0); };
    o.list = list_folder;
    return o;
}

FileOps set_file_ops(FileOps o) {
    const FileOps system = system_file_ops();
    auto fill = [](auto& member, const auto& fallback) {
        if (!member) member = fallback;
    };
    fill(o.open, system.open);
    fill(o.read, system.read);
    fill(o.write, system.write);
    fill(o.lseek, system.lseek);
    fill(o.ftruncate, system.ftruncate);
    fill(o.fsync, system.fsync);
    fill(o.close, system.close);
    fill(o.dup, system.dup);
    fill(o.fstat, system.fstat);
    fill(o.fstatat, system.fstatat);
    fill(o.faccessat, system.faccessat);
    fill(o.readlink, system.readlink);
    fill(o.fchmod, system.fchmod);
    fill(o.fchown, system.fchown);
    fill(o.rename, system.rename);
    fill(o.link, system.link);
    fill(o.unlink, system.unlink);
    fill(o.list, system.list);
    FileOps previous = current();
    current() = std::move(o);
    return previous;
}

const FileOps& ops() { return current(); }

}  // namespace file_ops
