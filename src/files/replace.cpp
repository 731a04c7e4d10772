// Writing a whole file through a unique temporary file, fsync and rename, all
// relative to the descriptor of the folder the file is in.
#include "files/replace.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>

#include "files/file_ops.h"
#include "files/regular_file.h"
#include "files/temporaries.h"

namespace atomic_write {

namespace {

using file_ops::ops;

int write_all(int fd, const char* data, std::size_t size) {
    while (size > 0) {
        ssize_t written = ops().write(fd, data, size);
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
int copy_pieces(int source, int fd, off_t size) {
    static char piece[64 * 1024];  // not on the stack, and never more
    off_t at = 0;
    while (at < size) {
        off_t data = ops().lseek(source, at, SEEK_DATA);
        if (data < 0 && errno == ENXIO) break;  // nothing but a hole to the end
        if (data < 0) return errno;
        off_t hole = ops().lseek(source, data, SEEK_HOLE);
        if (hole < 0 || hole > size) hole = size;
        if (ops().lseek(source, data, SEEK_SET) < 0 || ops().lseek(fd, data, SEEK_SET) < 0) return errno;
        while (data < hole) {
            const std::size_t want = static_cast<std::size_t>(std::min<off_t>(hole - data, sizeof piece));
            const ssize_t got = ops().read(source, piece, want);
            if (got < 0 && errno == EINTR) continue;
            if (got < 0) return errno;
            if (got == 0) break;  // the file got shorter: the rest reads as zeros
            if (const int error = write_all(fd, piece, static_cast<std::size_t>(got))) return error;
            data += got;
        }
        at = hole;
    }
    return ops().ftruncate(fd, size) == 0 ? 0 : errno;
}

// The owner, group and mode the new file takes over from `like` (the file
// it replaces), or those of a new file in `dir`; always the owner's read
// and write.
int take_over(int fd, const struct stat* like, int dir) {
    struct stat own {};
    if (ops().fstat(fd, &own) != 0) return errno;
    mode_t mode = own.st_mode & 0777;
    struct stat home {};
    if (like == nullptr && geteuid() == 0 && ops().fstat(dir, &home) == 0 && home.st_uid != own.st_uid) {
        // Root's first file in another account's folder is that account's,
        // so that its own processes may replace it later.
        [[maybe_unused]] int ignored = ops().fchown(fd, home.st_uid, home.st_gid);
    }
    if (like != nullptr) {
        // Only root, or a member of the group, may: otherwise the new file
        // stays the writer's, which is all a writer can do.
        bool taken = like->st_uid == own.st_uid && like->st_gid == own.st_gid;
        if (!taken && like->st_uid != own.st_uid) taken = ops().fchown(fd, like->st_uid, like->st_gid) == 0;
        if (!taken && like->st_gid != own.st_gid) {
            taken = ops().fchown(fd, static_cast<uid_t>(-1), like->st_gid) == 0;
        }
        mode = like->st_mode & 0777;
        // The old file's group bits were meant for its group: under another
        // one (the folder's, say) they would open the file to strangers.
        if (ops().fstat(fd, &own) != 0) return errno;
        if (own.st_gid != like->st_gid) mode &= 0700;
    }
    // After fchown, which may clear bits; never the set-id bits, which a
    // data file has no use for.
    if (ops().fchmod(fd, mode | S_IRUSR | S_IWUSR) != 0) return errno;
    return 0;
}

// Writes the new content of `target` (the bytes at `data`, or the whole of
// the open file `source`) into a temporary file and flushes it.
bool prepare_content(const Target& target, const struct stat* like, const char* data, std::size_t size,
                     int source, off_t source_size, Prepared& prepared, Failure& failure) {
    abandon(prepared);
    const int dir = target.place.folder.get();
    // A file that is to take over another file's mode starts as the owner's
    // alone: a descriptor opened before that keeps its access, so the file
    // must never be more open than the one it replaces.
    const mode_t mode = like != nullptr ? S_IRUSR | S_IWUSR : 0644;
    int error = 0;
    path_walk::Fd file(create_temporary(dir, target.place.name, mode, prepared.temporary, error));
    if (!file) return creation_failed(failure, error, target.place);
    prepared.target = &target;  // from here on, closed and abandoned whatever way this ends
    const int fd = file.get();
    error = take_over(fd, like, dir);
    if (error == 0) error = source >= 0 ? copy_pieces(source, fd, source_size) : write_all(fd, data, size);
    if (error == 0 && ops().fsync(fd) != 0) error = errno;
    if (ops().close(file.release()) != 0 && error == 0) error = errno;
    if (error == 0) return true;
    abandon(prepared);
    return fail(failure, error, target.place.path);
}

}  // namespace

Prepared::~Prepared() { abandon(*this); }

bool prepare(const Target& target, const char* data, std::size_t size, Prepared& prepared, Failure& failure) {
    return prepare_content(target, target.exists ? &target.info : nullptr, data, size, -1, 0, prepared, failure);
}

bool prepare_copy(const Target& target, int source, off_t size, const struct stat& like, Prepared& prepared,
                  Failure& failure) {
    return prepare_content(target, &like, nullptr, 0, source, size, prepared, failure);
}

bool commit(Prepared& prepared, Failure& failure) {
    const Place& place = prepared.target->place;
    const int dir = place.folder.get();
    if (ops().rename(dir, prepared.temporary.c_str(), dir, place.name.c_str()) != 0) {
        const int error = errno;
        abandon(prepared);
        return creation_failed(failure, error, place);
    }
    prepared.temporary.clear();
    sync_directory(dir);
    return true;
}

void abandon(Prepared& prepared) noexcept {
    if (prepared.target == nullptr || prepared.temporary.empty()) return;
    try {
        ops().unlink(prepared.target->place.folder.get(), prepared.temporary.c_str());
    } catch (...) {  // not even the memory for that: the next start removes it
    }
    prepared.temporary.clear();
}

void sync_directory(int dir) noexcept {
    try {
        const int fd = ops().open(dir, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0);
        if (fd < 0) return;
        ops().fsync(fd);
        ops().close(fd);
    } catch (...) {  // not even the memory for that: nothing is lost either
    }
}

bool creation_failed(Failure& failure, int error, const Place& place) {
    if (error == ENOENT) return fail(failure, regular_file::folder_gone, place.path);
    if (error == EACCES) return fail(failure, regular_file::folder_denied, place.path, place.shown_in);
    return fail(failure, error, place.path);
}

}  // namespace atomic_write
