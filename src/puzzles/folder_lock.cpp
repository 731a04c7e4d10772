// The lock that keeps a second copy of the game out of the same folder.
#include "puzzles/folder_lock.h"

#include <cerrno>
#include <vector>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

FolderLock lock_folder(const std::string& folder) {
    // The descriptors stay open for the whole run: closing one would let go.
    static std::vector<int> held;
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return {FolderLock::unavailable, errno};
    struct stat info {};
    ::fstat(fd, &info);
    for (int other : held) {
        struct stat known {};
        // A second lock of our own on the same folder would shut us out.
        if (::fstat(other, &known) == 0 && known.st_dev == info.st_dev && known.st_ino == info.st_ino) {
            ::close(fd);
            return {FolderLock::held, 0};
        }
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        ::close(fd);
        return {error == EWOULDBLOCK ? FolderLock::busy : FolderLock::unavailable, error};
    }
    held.push_back(fd);
    return {FolderLock::held, 0};
}
