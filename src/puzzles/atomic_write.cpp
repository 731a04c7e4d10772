// Writing a whole file through a unique temporary file, fsync and rename.
#include "puzzles/atomic_write.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <random>

#include "puzzles/regular_file.h"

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

// `name` beside `path`: a bare name stays bare, so messages read "salvare.in.tmp-...".
std::string beside(const std::string& path, const std::string& name) {
    std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? name : path.substr(0, slash + 1) + name;
}

std::string base_of(const std::string& path) {
    std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Six letters or digits no other writer is likely to pick. They do not come
// from the game's random generator, whose draws deal the puzzles.
std::string unique_suffix() {
    static const char alphabet[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    static std::random_device source;  // the system's own randomness
    std::string suffix;
    for (int k = 0; k < 6; ++k) suffix += alphabet[source() % (sizeof alphabet - 1)];
    return suffix;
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

// Whether the player lets the game write the file. Root may write anything,
// so for root a file without any write permission counts as kept read-only
// on purpose.
bool may_write(const std::string& path, const struct stat& info) {
    if (geteuid() == 0) return (info.st_mode & 0222) != 0;
    return faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) == 0;
}

bool fail(Failure& failure, int error, const std::string& path) {
    failure = {error, path};
    return false;
}

// A new file of a unique name beside `target`, never an existing one nor a
// link someone planted there.
int create_temporary(const FileOps& ops, const std::string& target, mode_t mode, std::string& name) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        name = beside(target, base_of(target) + ".tmp-" + unique_suffix());
        int fd = ops.open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    return -1;  // errno is EEXIST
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

bool resolve(const std::string& path, std::string& target, Failure& failure) {
    target = path;
    for (int hops = 0; hops <= 40; ++hops) {
        struct stat info {};
        if (lstat(target.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return true;
        char link[4096];
        const ssize_t length = readlink(target.c_str(), link, sizeof link - 1);
        if (length < 0) return fail(failure, errno, target);
        link[length] = '\0';
        const std::string next(link, static_cast<std::size_t>(length));
        target = next.front() == '/' ? next : beside(target, next);
    }
    return fail(failure, ELOOP, path);
}

bool replace_file(const std::string& path, const char* data, std::size_t size, Failure& failure) {
    const FileOps& ops = current();
    std::string target;
    if (!resolve(path, target, failure)) return false;

    struct stat info {};
    const bool exists = stat(target.c_str(), &info) == 0;
    if (!exists && errno != ENOENT) return fail(failure, errno, target);
    if (exists && !S_ISREG(info.st_mode)) {
        return fail(failure, S_ISDIR(info.st_mode) ? EISDIR : regular_file::not_regular, target);
    }
    if (exists && !may_write(target, info)) return fail(failure, EACCES, target);

    std::string temporary;
    int fd = create_temporary(ops, target, exists ? 0600 : 0644, temporary);
    if (fd < 0) return fail(failure, errno, temporary);
    // The replaced file's own mode, exactly (the umask does not apply).
    if (exists) fchmod(fd, info.st_mode & 07777);

    int error = write_all(ops, fd, data, size);
    if (error == 0 && ops.fsync(fd) != 0) error = errno;
    if (ops.close(fd) != 0 && error == 0) error = errno;
    std::string failed = temporary;
    if (error == 0 && ops.rename(temporary.c_str(), target.c_str()) != 0) {
        error = errno;
        failed = target;
    }
    if (error != 0) {
        ops.unlink(temporary.c_str());
        return fail(failure, error, failed);
    }
    sync_directory(ops, directory_of(target));
    return true;
}

std::string keep_copy(const std::string& path, const char* suffix, Failure& failure) {
    const FileOps& ops = current();
    std::string target;
    if (!resolve(path, target, failure)) return {};
    const std::string kept = target + suffix;
    // A second name for the same file, moved over the older copy in one
    // step; the file itself stays until the new content replaces it.
    const std::string temporary = beside(target, base_of(kept) + ".tmp-" + unique_suffix());
    if (link(target.c_str(), temporary.c_str()) == 0) {
        if (ops.rename(temporary.c_str(), kept.c_str()) == 0) return kept;
        failure = {errno, kept};
        ops.unlink(temporary.c_str());
        return {};
    }
    // No hard links here (some file systems have none): the file moves.
    if (errno != EPERM && errno != EXDEV && errno != ENOTSUP && errno != EMLINK) {
        failure = {errno, temporary};
        return {};
    }
    if (ops.rename(target.c_str(), kept.c_str()) == 0) return kept;
    failure = {errno, kept};
    return {};
}

}  // namespace atomic_write
