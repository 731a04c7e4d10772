// The lock that keeps a second copy of the game out of the same folder.
#include "puzzles/folder_lock.h"

#include <cerrno>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

bool lock_folder() {
    // The descriptor stays open for the whole run: closing it would let go.
    static int held = -1;
    if (held >= 0) return true;
    const int fd = ::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return true;  // the save shows any real trouble with the folder
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const bool taken = errno == EWOULDBLOCK;
        ::close(fd);
        return !taken;
    }
    held = fd;
    return true;
}
