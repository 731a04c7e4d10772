// Writing a whole file through a unique temporary file, fsync and rename, all
// relative to the descriptor of the folder the file is in.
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

using path_walk::Fd;

constexpr char alphabet[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
constexpr char temporary_mark[] = ".tmp-";
constexpr std::size_t suffix_length = 6;

FileOps& current() {
    static FileOps ops = system_file_ops();
    return ops;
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

// Copies the `size` bytes of `source` into `fd` through one fixed buffer,
// whatever the size: only the parts that hold data are read and written, so
// the holes of a sparse file stay holes and take no disk.
int copy_pieces(const FileOps& ops, int source, int fd, off_t size) {
    static char piece[64 * 1024];  // not on the stack, and never more
    off_t at = 0;
    while (at < size) {
        off_t data = ::lseek(source, at, SEEK_DATA);
        if (data < 0 && errno == ENXIO) break;  // nothing but a hole to the end
        if (data < 0) return errno;
        off_t hole = ::lseek(source, data, SEEK_HOLE);
        if (hole < 0 || hole > size) hole = size;
        if (::lseek(source, data, SEEK_SET) < 0 || ::lseek(fd, data, SEEK_SET) < 0) return errno;
        while (data < hole) {
            const std::size_t want = static_cast<std::size_t>(std::min<off_t>(hole - data, sizeof piece));
            const ssize_t got = ::read(source, piece, want);
            if (got < 0 && errno == EINTR) continue;
            if (got < 0) return errno;
            if (got == 0) break;  // the file got shorter: the rest reads as zeros
            if (const int error = write_all(ops, fd, piece, static_cast<std::size_t>(got))) return error;
            data += got;
        }
        at = hole;
    }
    return ::ftruncate(fd, size) == 0 ? 0 : errno;
}

// Makes the rename itself durable. The new file is already in place, so a
// failure here loses nothing that a later write would not redo.
void sync_directory(const FileOps& ops, int dir) noexcept {
    try {
        int fd = ops.open(dir, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0);
        if (fd < 0) return;
        ops.fsync(fd);
        ops.close(fd);
    } catch (...) {  // not even the memory for that: nothing is lost either
    }
}

// Whether the player lets the game write the file. Root may write anything,
// so for root a file without any write permission counts as kept read-only
// on purpose.
bool may_write(int dir, const std::string& name, const struct stat& info) {
    if (geteuid() == 0) return (info.st_mode & 0222) != 0;
    return faccessat(dir, name.c_str(), W_OK, AT_EACCESS) == 0;
}

// In a sticky folder (like /tmp) only the owner of a file or of the folder
// may replace the file: found out before anything is written.
bool may_replace_in(int dir, const struct stat& info) {
    const uid_t user = geteuid();
    if (user == 0 || info.st_uid == user) return true;
    struct stat folder {};
    if (fstat(dir, &folder) != 0) return true;  // the write finds out why
    return (folder.st_mode & S_ISVTX) == 0 || folder.st_uid == user;
}

// Whether two stats are of one and the same file.
bool same_file(const struct stat& one, const struct stat& other) {
    return one.st_ino == other.st_ino && one.st_dev == other.st_dev;
}

bool fail(Failure& failure, int error, const std::string& path, const std::string& folder = {}) {
    failure = {error, path, folder};
    return false;
}

// fail() for keep_copy.
Kept not_kept(Failure& failure, int error, const std::string& path) {
    fail(failure, error, path);
    return Kept::failed;
}

// Whether the existing file `name` in `dir` (its lstat in `info`) may be
// replaced: a regular file the user may write, in a folder where the user
// may replace it.
bool may_be_replaced(int dir, const std::string& name, const std::string& path, const struct stat& info,
                     Failure& failure) {
    if (!S_ISREG(info.st_mode)) {
        return fail(failure, S_ISDIR(info.st_mode) ? EISDIR : regular_file::not_regular, path);
    }
    if (!may_write(dir, name, info)) return fail(failure, EACCES, path);
    if (!may_replace_in(dir, info)) return fail(failure, EPERM, path);
    return true;
}

// A missing file or folder while the game creates or renames its own new
// file: the folder has gone away under the game. A new file refused: the
// folder is one the user may not write.
bool creation_failed(Failure& failure, int error, const Place& place) {
    if (error == ENOENT) return fail(failure, regular_file::folder_gone, place.path);
    if (error == EACCES) return fail(failure, regular_file::folder_denied, place.path, place.shown_in);
    return fail(failure, error, place.path);
}

// A temporary file of the writer's: closed and removed again unless it has
// become the file, whatever way the write ends (an exception included).
class Temporary {
public:
    Temporary(const FileOps& ops, int dir) : ops_(ops), dir_(dir) {}
    ~Temporary() {
        try {
            close();
            if (!name.empty() && !kept_) ops_.unlink(dir_, name.c_str());
        } catch (...) {  // nothing may leave a destructor
        }
    }
    Temporary(const Temporary&) = delete;
    Temporary& operator=(const Temporary&) = delete;

    int close() {
        const int descriptor = fd;
        fd = -1;
        return descriptor < 0 ? 0 : ops_.close(descriptor);
    }
    void keep() { kept_ = true; }

    int fd = -1;
    std::string name;

private:
    const FileOps& ops_;
    int dir_;
    bool kept_ = false;
};

// A new file of a unique name beside `target` in `dir`, never an existing
// one nor a link someone planted there. It starts as the owner's alone when
// it is to take over another file's mode: a descriptor opened before that
// keeps its access, so the file must never be more open than the one it
// replaces.
int create_temporary(const FileOps& ops, int dir, const std::string& target, bool replacing, Temporary& temp) {
    const mode_t mode = replacing ? S_IRUSR | S_IWUSR : 0644;
    for (int attempt = 0; attempt < 100; ++attempt) {
        temp.name = target + temporary_mark + unique_suffix();
        temp.fd = ops.open(dir, temp.name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
        if (temp.fd >= 0) return 0;
        const int error = errno;
        temp.name.clear();
        if (error != EEXIST) return error;
    }
    return EEXIST;
}

// The owner, group and mode the new file takes over from `like` (the file
// it replaces), or those of a new file in `dir`; always the owner's read
// and write.
int take_over(const FileOps& ops, int fd, const struct stat* like, int dir) {
    struct stat own {};
    if (fstat(fd, &own) != 0) return errno;
    mode_t mode = own.st_mode & 0777;
    struct stat home {};
    if (like == nullptr && geteuid() == 0 && fstat(dir, &home) == 0 && home.st_uid != own.st_uid) {
        // Root's first save in another account's folder is that account's,
        // so that its own games may replace it later.
        [[maybe_unused]] int ignored = ::fchown(fd, home.st_uid, home.st_gid);
    }
    if (like != nullptr) {
        // Only root, or a member of the group, may: otherwise the new file
        // stays the writer's, which is all a save can do.
        bool taken = like->st_uid == own.st_uid && like->st_gid == own.st_gid;
        if (!taken && like->st_uid != own.st_uid) taken = ::fchown(fd, like->st_uid, like->st_gid) == 0;
        if (!taken && like->st_gid != own.st_gid) taken = ::fchown(fd, static_cast<uid_t>(-1), like->st_gid) == 0;
        mode = like->st_mode & 0777;
        // The old file's group bits were meant for its group: under another
        // one (the folder's, say) they would open the save to strangers.
        if (fstat(fd, &own) != 0) return errno;
        if (own.st_gid != like->st_gid) mode &= 0700;
    }
    // After fchown, which may clear bits; never the set-id bits, which a
    // save file has no use for.
    if (ops.fchmod(fd, mode | S_IRUSR | S_IWUSR) != 0) return errno;
    return 0;
}

// What the new file is to hold: bytes in memory, or the whole of an open file.
struct Content {
    const char* data = nullptr;
    std::size_t size = 0;
    int source = -1;
    off_t source_size = 0;
};

// Writes `content` as the new content of `target`.
bool write_new(const Target& target, const Content& content, const struct stat* like, Failure& failure,
               const BeforeReplace& before) {
    const FileOps& ops = current();
    const int dir = target.place.folder.get();
    Temporary temp(ops, dir);
    if (int error = create_temporary(ops, dir, target.place.name, like != nullptr, temp)) {
        return creation_failed(failure, error, target.place);
    }
    int error = take_over(ops, temp.fd, like, dir);
    if (error == 0) {
        error = content.source >= 0 ? copy_pieces(ops, content.source, temp.fd, content.source_size)
                                    : write_all(ops, temp.fd, content.data, content.size);
    }
    if (error == 0 && ops.fsync(temp.fd) != 0) error = errno;
    if (temp.close() != 0 && error == 0) error = errno;
    if (error != 0) return fail(failure, error, target.place.path);
    if (before && !before(target, failure)) return false;
    if (ops.rename(dir, temp.name.c_str(), dir, target.place.name.c_str()) != 0) {
        return creation_failed(failure, errno, target.place);
    }
    temp.keep();
    sync_directory(ops, dir);
    return true;
}

}  // namespace

FileOps system_file_ops() {
    FileOps ops;
    ops.open = [](int dir, const char* name, int flags, mode_t mode) { return ::openat(dir, name, flags, mode); };
    ops.write = [](int fd, const void* data, std::size_t size) { return ::write(fd, data, size); };
    ops.fsync = [](int fd) { return ::fsync(fd); };
    ops.close = [](int fd) { return ::close(fd); };
    ops.rename = [](int from_dir, const char* from, int to_dir, const char* to) {
        return ::renameat(from_dir, from, to_dir, to);
    };
    ops.unlink = [](int dir, const char* name) { return ::unlinkat(dir, name, 0); };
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

bool check_target(Place place, Target& target, Failure& failure) {
    target = Target{};
    target.place = std::move(place);
    const Place& at = target.place;
    target.exists = fstatat(at.folder.get(), at.name.c_str(), &target.info, AT_SYMLINK_NOFOLLOW) == 0;
    if (!target.exists) {
        if (errno == ENOENT) return true;
        return fail(failure, errno, at.path);
    }
    return may_be_replaced(at.folder.get(), at.name, at.path, target.info, failure);
}

bool replace_file(const Target& target, const char* data, std::size_t size, Failure& failure,
                  const BeforeReplace& before) {
    Content content;
    content.data = data;
    content.size = size;
    return write_new(target, content, target.exists ? &target.info : nullptr, failure, before);
}

Kept keep_copy(const Target& target, int dir, const std::string& kept, Failure& failure) {
    struct stat older {};
    if (fstatat(dir, kept.c_str(), &older, AT_SYMLINK_NOFOLLOW) == 0) {
        if (same_file(older, target.info)) return Kept::already;
        // An older copy is replaced only as salvare.in itself would be; a
        // link of the user's own is only a name, never followed here.
        if (S_ISLNK(older.st_mode)) {
            if (older.st_uid != geteuid()) return not_kept(failure, regular_file::foreign_link, kept);
        } else if (!may_be_replaced(dir, kept, kept, older, failure)) {
            return Kept::failed;
        }
    }
    const FileOps& ops = current();
    const Place& from = target.place;
    Target copy;
    copy.place = Place{Fd(fcntl(dir, F_DUPFD_CLOEXEC, 0)), kept, kept, ""};
    if (!copy.place.folder) return not_kept(failure, errno, kept);
    const int source = ops.open(from.folder.get(), from.name.c_str(),
                                O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY, 0);
    if (source >= 0) {
        const Fd reading(source);  // closed whatever happens
        struct stat info {};
        if (fstat(source, &info) != 0 || !same_file(info, target.info)) {
            return not_kept(failure, EBUSY, from.path);  // not the file checked a moment ago
        }
        Content content;
        content.source = source;
        content.source_size = info.st_size;
        if (!write_new(copy, content, &target.info, failure, {})) return Kept::failed;
        return Kept::copied;
    }
    if (errno != EACCES) return not_kept(failure, errno, from.path);
    // A file the user may write but not read (mode 0200): a second name,
    // moved over the older copy in one step. The caller takes it away again
    // if the file is not replaced after all.
    const std::string temporary = kept + temporary_mark + unique_suffix();
    if (linkat(from.folder.get(), from.name.c_str(), dir, temporary.c_str(), 0) != 0) {
        return not_kept(failure, errno, from.path);
    }
    if (ops.rename(dir, temporary.c_str(), dir, kept.c_str()) != 0) {
        const int renaming = errno;
        ops.unlink(dir, temporary.c_str());
        Failure why;
        creation_failed(why, renaming, copy.place);
        failure = why;
        return Kept::failed;
    }
    sync_directory(ops, dir);  // on disk before the original is replaced
    return Kept::linked;
}

void take_back(const Target& target, int dir, const std::string& kept) {
    struct stat now {}, second {};
    if (fstatat(target.place.folder.get(), target.place.name.c_str(), &now, AT_SYMLINK_NOFOLLOW) == 0 &&
        fstatat(dir, kept.c_str(), &second, AT_SYMLINK_NOFOLLOW) == 0 && same_file(now, second)) {
        current().unlink(dir, kept.c_str());
    }
}

void remove_temporaries(int dir, const std::vector<std::string>& names) {
    if (names.empty()) return;
    const int fd = openat(dir, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;  // nothing can be listed, so nothing is removed
    DIR* listing = fdopendir(fd);
    if (listing == nullptr) {
        close(fd);
        return;
    }
    while (const dirent* entry = readdir(listing)) {
        const std::string name = entry->d_name;
        auto of_name = [&](const std::string& base) { return is_temporary_of(name, base); };
        if (std::none_of(names.begin(), names.end(), of_name)) continue;
        struct stat info {};
        if (fstatat(fd, entry->d_name, &info, AT_SYMLINK_NOFOLLOW) != 0) continue;
        if (S_ISREG(info.st_mode) && info.st_uid == geteuid()) unlinkat(fd, entry->d_name, 0);
    }
    closedir(listing);
}

}  // namespace atomic_write
