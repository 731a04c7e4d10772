// Writing a whole file through a temporary file, fsync and rename.
#include "puzzles/atomic_write.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>

namespace atomic_write {

namespace {

FileOps& current() {
    static FileOps ops = system_file_ops();
    return ops;
}

std::string directory_of(const std::string& path) {
    std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

int write_all(const FileOps& ops, int fd, const char* data, std::size_t size) {
    while (size > 0) {
        ssize_t written = ops.write(fd, data, size);
        if (written < 0 && errno == EINTR) continue;
        if (written < 0) return errno;
        if (written == 0) return EIO;  // no progress: never loop forever
        data += written;
        size -= static_cast<std::size_t>(written);
    }
    return 0;
}

// Makes the rename itself durable. The new file is already in place, so a
// failure here loses nothing that a later write would not redo.
void sync_directory(const FileOps& ops, const std::string& dir) {
    int fd = ops.open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0);
    if (fd < 0) return;
    ops.fsync(fd);
    ops.close(fd);
}

}  // namespace

FileOps system_file_ops() {
    FileOps ops;
    ops.open = [](const char* path, int flags, mode_t mode) { return ::open(path, flags, mode); };
    ops.write = [](int fd, const void* data, std::size_t size) { return ::write(fd, data, size); };
    ops.fsync = [](int fd) { return ::fsync(fd); };
    ops.close = [](int fd) { return ::close(fd); };
    ops.rename = [](const char* from, const char* to) { return std::rename(from, to); };
    ops.unlink = [](const char* path) { return ::unlink(path); };
    return ops;
}

FileOps set_file_ops(FileOps ops) {
    FileOps system = system_file_ops();
    if (!ops.open) ops.open = system.open;
    if (!ops.write) ops.write = system.write;
    if (!ops.fsync) ops.fsync = system.fsync;
    if (!ops.close) ops.close = system.close;
    if (!ops.rename) ops.rename = system.rename;
    if (!ops.unlink) ops.unlink = system.unlink;
    FileOps previous = current();
    current() = ops;
    return previous;
}

int replace_file(const std::string& path, const char* data, std::size_t size) {
    const FileOps& ops = current();
    std::string temporary = path + ".tmp";
    int fd = ops.open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return errno;

    int error = write_all(ops, fd, data, size);
    if (error == 0 && ops.fsync(fd) != 0) error = errno;
    if (ops.close(fd) != 0 && error == 0) error = errno;
    if (error == 0 && ops.rename(temporary.c_str(), path.c_str()) != 0) error = errno;
    if (error != 0) {
        ops.unlink(temporary.c_str());
        return error;
    }
    sync_directory(ops, directory_of(path));
    return 0;
}

}  // namespace atomic_write
