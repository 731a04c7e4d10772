// Opening data files for reading: regular files only, past a byte-order mark.
#include "files/regular_file.h"

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "console/console_message.h"
#include "files/path_walk.h"

namespace regular_file {

namespace {

// O_NONBLOCK: opening a FIFO that no one writes to returns at once.
constexpr int reading = O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY;

std::FILE* open_checked(int fd, int& error) {
    if (fd < 0) {
        error = errno;
        return nullptr;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        error = S_ISDIR(info.st_mode) ? EISDIR : not_regular;
        ::close(fd);
        return nullptr;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    std::FILE* file = ::fdopen(fd, "r");
    if (file == nullptr) {
        error = errno;
        ::close(fd);
        return nullptr;
    }
    // Windows editors start UTF-8 text with EF BB BF; anything else is read
    // from the first byte.
    unsigned char mark[3] = {};
    if (std::fread(mark, 1, 3, file) != 3 || mark[0] != 0xEF || mark[1] != 0xBB || mark[2] != 0xBF) {
        std::rewind(file);
    }
    error = 0;
    return file;
}

}  // namespace

std::FILE* open_for_reading_at(int dir, const std::string& name, int& error) {
    // A socket cannot be opened at all (ENXIO), nor a device without its
    // driver: neither is a file, whatever the open says. A link put at the
    // name since the walk looked (ELOOP) is named as the walk names it; one
    // gone again before it is seen is looked for a few times.
    for (int tries = 1;; ++tries) {
        std::FILE* file = open_checked(::openat(dir, name.c_str(), reading | O_NOFOLLOW), error);
        if (file != nullptr || (error != ENXIO && error != ENODEV && error != ELOOP)) return file;
        struct stat info {};
        if (::fstatat(dir, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0) return nullptr;
        if (S_ISLNK(info.st_mode)) {
            if (!path_walk::followed(info.st_uid)) {
                error = foreign_link;
            } else if (error != ELOOP) {
                error = not_regular;
            }
            return nullptr;
        }
        if (error != ELOOP) {
            if (!S_ISREG(info.st_mode)) error = not_regular;
            return nullptr;
        }
        if (tries == 3) return nullptr;
    }
}

std::string problem(int error, const std::string& folder) {
    const std::string named = folder.empty() ? "acest folder" : "folderul " + folder;
    if (error == not_regular) return "nu este un fisier obisnuit";
    if (error == foreign_link) return "este legatura unui alt utilizator, pe care jocul nu o urmeaza";
    if (error == folder_gone) return "folderul sau nu mai exista";
    if (error == foreign_folder_link) {
        return named + " de pe drum este legatura unui alt utilizator, pe care jocul nu o urmeaza";
    }
    if (error == folder_denied) return "nu aveti dreptul de a scrie in " + named;
    if (error == sticky_folder) {
        return "este al altui utilizator, intr-un folder unde doar proprietarul sau il poate inlocui";
    }
    return console::error_text(error);
}

}  // namespace regular_file
