// The lock that keeps a second copy of the game out of the same folder.
#include "puzzles/folder_lock.h"

#include <cerrno>
#include <vector>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A folder this process holds locked.
struct Held {
    dev_t device;
    ino_t inode;
};

}  // namespace

FolderLock lock_folder(const std::string& folder) {
    // A locked folder's descriptor stays open for the whole run: closing it
    // would let go.
    static std::vector<Held> held;
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return {FolderLock::unavailable, errno};
    struct stat info {};
    ::fstat(fd, &info);
    for (const Held& known : held) {
        // A second lock of our own on the same folder would shut us out.
        if (known.device == info.st_dev && known.inode == info.st_ino) {
            ::close(fd);
            return {FolderLock::held, 0};
        }
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        ::close(fd);
        return {error == EWOULDBLOCK ? FolderLock::busy : FolderLock::unavailable, error};
    }
    held.push_back({info.st_dev, info.st_ino});
    return {FolderLock::held, 0};
}
