// The lock files that keep a second process out of the same folder and off
// the same file.
#include "files/folder_lock.h"

#include <cerrno>
#include <cstdlib>
#include <vector>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include "files/path_walk.h"
#include "files/regular_file.h"

namespace {

// A lock file this process holds.
struct Held {
    dev_t device;
    ino_t inode;
};

// Whether `info` is of a lock file the game may use in a folder owned by
// `folder_owner`: one it has `made` just now, or one it made before.
FolderLock::Refusal refusal_of(const struct stat& info, uid_t folder_owner, bool made) {
    if (S_ISLNK(info.st_mode)) return FolderLock::a_link;
    if (!S_ISREG(info.st_mode)) return FolderLock::not_a_file;
    const uid_t user = geteuid();
    if (info.st_uid != user && !(user == 0 && info.st_uid == folder_owner)) return FolderLock::of_another;
    if (info.st_nlink != 1) return FolderLock::several_names;
    if (made) return FolderLock::none;
    if (info.st_size != 0) return FolderLock::not_empty;
    if ((info.st_mode & 07777) != (S_IRUSR | S_IWUSR)) return FolderLock::open_to_others;
    return FolderLock::none;
}

}  // namespace

FolderLock lock_folder(int dir, const char* name) {
    // A held lock file's descriptor stays open for the whole run: closing it
    // would let go.
    static std::vector<Held> held;
    struct stat folder {};
    if (fstat(dir, &folder) != 0) return {FolderLock::unavailable, errno};
    constexpr int flags = O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
    int fd = openat(dir, name, flags | O_CREAT | O_EXCL, S_IRUSR | S_IWUSR);
    const bool made = fd >= 0;
    if (!made && errno == EEXIST) fd = openat(dir, name, flags);
    if (fd < 0) {
        const int error = errno;
        struct stat there {};
        if (fstatat(dir, name, &there, AT_SYMLINK_NOFOLLOW) == 0) {
            if (const FolderLock::Refusal refusal = refusal_of(there, folder.st_uid, false)) {
                return {FolderLock::refused, 0, refusal};
            }
        }
        return {FolderLock::unavailable, error};
    }
    if (made) {
        // Root's lock file in another account's folder is that account's, so
        // that its own games may use it as well.
        if (geteuid() == 0 && folder.st_uid != 0) {
            [[maybe_unused]] int ignored = fchown(fd, folder.st_uid, folder.st_gid);
        }
        fchmod(fd, S_IRUSR | S_IWUSR);  // whatever the umask left
    }
    struct stat info {};
    if (fstat(fd, &info) != 0) {
        const int error = errno;
        close(fd);
        return {FolderLock::unavailable, error};
    }
    if (const FolderLock::Refusal refusal = refusal_of(info, folder.st_uid, made)) {
        close(fd);
        return {FolderLock::refused, 0, refusal};
    }
    for (const Held& known : held) {
        // A second lock of our own on the same file would shut us out.
        if (known.device == info.st_dev && known.inode == info.st_ino) {
            close(fd);
            return {FolderLock::held, 0};
        }
    }
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        close(fd);
        return {error == EWOULDBLOCK ? FolderLock::busy : FolderLock::unavailable, error};
    }
    held.push_back({info.st_dev, info.st_ino});
    return {FolderLock::held, 0};
}

FolderLock lock_file_identity(const struct stat& file, const std::string& prefix) {
    // A relative value is no folder of the user's (and would be one of
    // whatever folder the game runs in).
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime == nullptr || *runtime != '/') return {FolderLock::unavailable, no_runtime_folder};
    // A link another account planted on the way (at /tmp/runtime-root, say)
    // never takes the lock file into a folder of its choosing.
    path_walk::Place place;
    path_walk::Failure failure;
    if (!path_walk::reach(AT_FDCWD, "", runtime, runtime, place, failure)) {
        // Said of the folder it is about: a link of another account's there.
        if (failure.error == regular_file::foreign_folder_link) failure.error = regular_file::foreign_link;
        return {FolderLock::unavailable, failure.error, FolderLock::none,
                failure.folder.empty() ? runtime : failure.folder};
    }
    const int dir = openat(place.folder.get(), place.name.c_str(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (dir < 0) return {FolderLock::unavailable, errno, FolderLock::none, runtime};
    const std::string name = prefix + "-" + std::to_string(file.st_dev) + "-" + std::to_string(file.st_ino) + ".lock";
    const FolderLock lock = lock_folder(dir, name.c_str());
    close(dir);
    return lock;
}

std::string refusal_text(FolderLock::Refusal refusal) {
    switch (refusal) {
    case FolderLock::of_another: return "este al altui utilizator";
    case FolderLock::a_link: return "este o legatura simbolica, pe care jocul nu o urmeaza";
    case FolderLock::not_a_file: return "nu este un fisier obisnuit";
    case FolderLock::several_names: return "are si alte nume (legaturi fizice)";
    case FolderLock::not_empty: return "nu este gol";
    case FolderLock::open_to_others: return "nu are drepturile 0600 ale jocului";
    case FolderLock::none: break;
    }
    return "";
}
