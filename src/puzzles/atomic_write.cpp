// Writing a whole file through a unique temporary file, fsync and rename.
#include "puzzles/atomic_write.h"

#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <random>
#include <vector>

#include "puzzles/regular_file.h"

namespace atomic_write {

namespace {

constexpr char alphabet[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
constexpr char temporary_mark[] = ".tmp-";
constexpr std::size_t suffix_length = 6;

FileOps& current() {
    static FileOps ops = system_file_ops();
    return ops;
}

// `name` beside `path`: a bare name stays bare.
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
    static std::random_device source;  // the system's own randomness
    std::string suffix;
    for (std::size_t k = 0; k < suffix_length; ++k) suffix += alphabet[source() % (sizeof alphabet - 1)];
    return suffix;
}

// Whether `name` is one of the temporary names of the file named `base`.
bool is_temporary_of(const std::string& name, const std::string& base) {
    const std::string lead = base + temporary_mark;
    if (name.size() != lead.size() + suffix_length || name.compare(0, lead.size(), lead) != 0) return false;
    return name.find_first_not_of(alphabet, lead.size()) == std::string::npos;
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

// In a sticky folder (like /tmp) only the owner of a file or of the folder
// may replace the file: found out before anything is written.
bool may_replace_in(const std::string& path, const struct stat& info) {
    const uid_t user = geteuid();
    if (user == 0 || info.st_uid == user) return true;
    struct stat folder {};
    if (stat(folder_of(path).c_str(), &folder) != 0) return true;  // the write finds out why
    return (folder.st_mode & S_ISVTX) == 0 || folder.st_uid == user;
}

// Whether two stats are of one and the same file.
bool same_file(const struct stat& one, const struct stat& other) {
    return one.st_ino == other.st_ino && one.st_dev == other.st_dev;
}

bool fail(Failure& failure, int error, const std::string& path) {
    failure = {error, path};
    return false;
}

// fail() for keep_copy.
Kept not_kept(Failure& failure, int error, const std::string& path) {
    fail(failure, error, path);
    return Kept::failed;
}

// Whether the existing file `path` (its lstat in `info`) may be replaced: a
// regular file the user may write, in a folder where the user may replace it.
bool may_be_replaced(const std::string& path, const struct stat& info, Failure& failure) {
    if (!S_ISREG(info.st_mode)) {
        return fail(failure, S_ISDIR(info.st_mode) ? EISDIR : regular_file::not_regular, path);
    }
    if (!may_write(path, info)) return fail(failure, EACCES, path);
    if (!may_replace_in(path, info)) return fail(failure, EPERM, path);
    return true;
}

// A missing file or folder while the game creates or renames its own new
// file: the folder has gone away under the game.
int creation_error(int error) { return error == ENOENT ? regular_file::folder_gone : error; }

// A new file of a unique name beside `target`, never an existing one nor a
// link someone planted there. It starts as the owner's alone when it is to
// take over another file's mode: a descriptor opened before that keeps its
// access, so the file must never be more open than the one it replaces.
int create_temporary(const FileOps& ops, const std::string& target, bool replacing, std::string& name) {
    const mode_t mode = replacing ? S_IRUSR | S_IWUSR : 0644;
    for (int attempt = 0; attempt < 100; ++attempt) {
        name = beside(target, base_of(target) + temporary_mark + unique_suffix());
        int fd = ops.open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    return -1;  // errno is EEXIST
}

// The owner, group and mode the new file takes over from `like` (the file
// it replaces), or those of a new file in `folder`; always the owner's read
// and write.
int take_over(const FileOps& ops, int fd, const struct stat* like, const std::string& folder) {
    struct stat own {};
    if (fstat(fd, &own) != 0) return errno;
    mode_t mode = own.st_mode & 0777;
    struct stat home {};
    if (like == nullptr && geteuid() == 0 && stat(folder.c_str(), &home) == 0 && home.st_uid != own.st_uid) {
        // Root's first save in another account's folder is that account's,
        // so that its own games may replace it later.
        [[maybe_unused]] int ignored = fchown(fd, home.st_uid, home.st_gid);
    }
    if (like != nullptr) {
        // Only root, or a member of the group, may: otherwise the new file
        // stays the writer's, which is all a save can do.
        bool taken = like->st_uid == own.st_uid && like->st_gid == own.st_gid;
        if (!taken && like->st_uid != own.st_uid) taken = fchown(fd, like->st_uid, like->st_gid) == 0;
        if (!taken) {
            [[maybe_unused]] int ignored = fchown(fd, static_cast<uid_t>(-1), like->st_gid);
        }
        mode = like->st_mode & 0777;
    }
    // After fchown, which may clear bits; never the set-id bits, which a
    // save file has no use for.
    if (ops.fchmod(fd, mode | S_IRUSR | S_IWUSR) != 0) return errno;
    return 0;
}

// Writes `data` as the new content of `target.path`.
bool write_new(const Target& target, const char* data, std::size_t size, const struct stat* like,
               Failure& failure, const BeforeReplace& before) {
    const FileOps& ops = current();
    std::string temporary;
    int fd = create_temporary(ops, target.path, like != nullptr, temporary);
    if (fd < 0) return fail(failure, creation_error(errno), target.path);

    int error = take_over(ops, fd, like, folder_of(target.path));
    if (error == 0) error = write_all(ops, fd, data, size);
    if (error == 0 && ops.fsync(fd) != 0) error = errno;
    if (ops.close(fd) != 0 && error == 0) error = errno;
    if (error != 0) {
        ops.unlink(temporary.c_str());
        return fail(failure, error, target.path);
    }
    if (before && !before(target, failure)) {
        ops.unlink(temporary.c_str());
        return false;
    }
    if (ops.rename(temporary.c_str(), target.path.c_str()) != 0) {
        error = creation_error(errno);
        ops.unlink(temporary.c_str());
        return fail(failure, error, target.path);
    }
    sync_directory(ops, folder_of(target.path));
    return true;
}

bool read_whole(const Target& target, std::string& content, int& error) {
    const int fd = current().open(target.path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY, 0);
    if (fd < 0) {
        error = errno;
        return false;
    }
    struct stat info {};
    if (fstat(fd, &info) != 0 || !same_file(info, target.info)) {
        error = EBUSY;  // not the file checked a moment ago
        ::close(fd);
        return false;
    }
    char buffer[8192];
    ssize_t got;
    while ((got = ::read(fd, buffer, sizeof buffer)) != 0) {
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            error = errno;
            ::close(fd);
            return false;
        }
        content.append(buffer, static_cast<std::size_t>(got));
    }
    ::close(fd);
    return true;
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
    ops.fchmod = [](int fd, mode_t mode) { return ::fchmod(fd, mode); };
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
    if (!ops.fchmod) ops.fchmod = system.fchmod;
    FileOps previous = current();
    current() = ops;
    return previous;
}

std::string folder_of(const std::string& path) {
    std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

bool resolve(const std::string& path, std::string& target, Failure& failure) {
    target = path;
    for (int hops = 0; hops <= 40; ++hops) {
        struct stat info {};
        if (lstat(target.c_str(), &info) != 0) {
            if (errno == ENOENT || errno == ENOTDIR) return true;  // a new file; the write says the rest
            return fail(failure, errno, target);
        }
        if (!S_ISLNK(info.st_mode)) return true;
        if (info.st_uid != geteuid()) return fail(failure, regular_file::foreign_link, target);
        char link[4096];
        const ssize_t length = readlink(target.c_str(), link, sizeof link - 1);
        if (length < 0) return fail(failure, errno, target);
        link[length] = '\0';
        const std::string next(link, static_cast<std::size_t>(length));
        target = next.front() == '/' ? next : beside(target, next);
    }
    return fail(failure, ELOOP, path);
}

bool check_target(const std::string& path, Target& target, Failure& failure) {
    target = Target{};
    if (!resolve(path, target.path, failure)) return false;
    const std::string& file = target.path;
    target.exists = lstat(file.c_str(), &target.info) == 0;
    if (!target.exists) {
        if (errno == ENOENT) return true;
        return fail(failure, errno, file);
    }
    return may_be_replaced(file, target.info, failure);
}

bool replace_file(const std::string& path, const char* data, std::size_t size, Failure& failure,
                  const BeforeReplace& before) {
    Target target;
    if (!check_target(path, target, failure)) return false;
    return write_new(target, data, size, target.exists ? &target.info : nullptr, failure, before);
}

Kept keep_copy(const Target& target, const std::string& kept, Failure& failure) {
    struct stat older {};
    if (lstat(kept.c_str(), &older) == 0) {
        if (same_file(older, target.info)) return Kept::already;
        // An older copy is replaced only as salvare.in itself would be; a
        // link of the user's own is only a name, never followed here.
        if (S_ISLNK(older.st_mode)) {
            if (older.st_uid != geteuid()) return not_kept(failure, regular_file::foreign_link, kept);
        } else if (!may_be_replaced(kept, older, failure)) {
            return Kept::failed;
        }
    }
    std::string content;
    int error = 0;
    Target copy;
    copy.path = kept;
    if (read_whole(target, content, error)) {
        if (!write_new(copy, content.data(), content.size(), &target.info, failure, {})) return Kept::failed;
        return Kept::copied;
    }
    if (error != EACCES) return not_kept(failure, error, target.path);
    // A file the user may write but not read (mode 0200): a second name,
    // moved over the older copy in one step. The caller takes it away again
    // if the file is not replaced after all.
    const FileOps& ops = current();
    const std::string temporary = beside(kept, base_of(kept) + temporary_mark + unique_suffix());
    if (link(target.path.c_str(), temporary.c_str()) != 0) return not_kept(failure, errno, target.path);
    if (ops.rename(temporary.c_str(), kept.c_str()) != 0) {
        const int renaming = creation_error(errno);
        ops.unlink(temporary.c_str());
        return not_kept(failure, renaming, kept);
    }
    sync_directory(ops, folder_of(kept));  // on disk before the original is replaced
    return Kept::linked;
}

void take_back(const Target& target, const std::string& kept) {
    struct stat now {}, second {};
    if (stat(target.path.c_str(), &now) == 0 && lstat(kept.c_str(), &second) == 0 && same_file(now, second)) {
        current().unlink(kept.c_str());
    }
}

void remove_temporaries(const std::string& folder, const std::vector<std::string>& paths) {
    std::vector<std::string> bases;
    for (const std::string& path : paths) {
        if (folder_of(path) == folder) bases.push_back(base_of(path));
    }
    if (bases.empty()) return;
    DIR* dir = opendir(folder.c_str());
    if (dir == nullptr) return;  // nothing can be listed, so nothing is removed
    const int fd = dirfd(dir);
    while (const dirent* entry = readdir(dir)) {
        const std::string name = entry->d_name;
        auto of_name = [&](const std::string& base) { return is_temporary_of(name, base); };
        if (std::none_of(bases.begin(), bases.end(), of_name)) continue;
        struct stat info {};
        if (fstatat(fd, entry->d_name, &info, AT_SYMLINK_NOFOLLOW) != 0) continue;
        if (S_ISREG(info.st_mode) && info.st_uid == geteuid()) unlinkat(fd, entry->d_name, 0);
    }
    closedir(dir);
}

}  // namespace atomic_write
