// The game's messages on standard error, each on a line of its own.
#include "console/console_message.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>

#include <fcntl.h>
#include <unistd.h>

#include "console/console.h"

namespace console {
namespace {

bool line_open = false;  // standard output holds text without its line feed

}  // namespace

// Empty text leaves line_open as it was, and back() needs at least one character. After "Se
// incarca..." the flag is true; after text ending in a line feed it is false.
void begin_line(std::string_view text) {
    write(text);
    if (!text.empty()) line_open = text.back() != '\n';
}

void message(std::string_view text) {
    // The line feed goes to standard output, where the unfinished text stands. Clearing the flag
    // keeps a second message from adding a blank line.
    if (line_open) {
        write("\n");
        line_open = false;
    }
    std::string line = "Talvenorix: ";
    line.append(text);
    line += '\n';
    write_error(line);
}

std::string error_text(int error) {
    switch (error) {
    case ENOENT: return "fisierul nu exista";
    case EACCES:
    case EPERM: return "nu aveti dreptul de acces la fisier";
    case EROFS: return "discul este doar pentru citire";
    case ENOSPC: return "discul este plin";
    case EDQUOT: return "spatiul alocat pe disc s-a terminat";
    case EISDIR: return "este un folder, nu un fisier";
    case ENOTDIR: return "o parte a caii nu este un folder";
    case ELOOP: return "prea multe legaturi simbolice";
    case ENAMETOOLONG: return "numele este prea lung";
    case EIO: return "eroare de citire sau scriere pe disc";
    case EMFILE:
    case ENFILE: return "prea multe fisiere deschise";
    case EFBIG: return "fisierul este prea mare";
    case EBUSY:
    case ETXTBSY: return "fisierul este ocupat";
    case EXDEV: return "fisierele sunt pe discuri diferite";
    case EEXIST: return "fisierul exista deja";
    // On Linux ENOTSUP has the value of EOPNOTSUPP, and EWOULDBLOCK that of EAGAIN, so giving
    // either its own case would not compile.
    case ENOLCK:
    case ENOSYS:
    case EOPNOTSUPP: return "sistemul de fisiere nu ofera aceasta operatie";
    case EINVAL: return "operatia nu este permisa pentru acest fisier";
    case EAGAIN: return "resursa este ocupata pentru moment";
    case ENOMEM: return "memoria nu ajunge";
    case ESTALE: return "fisierul de pe disc nu mai este valabil";
    case ENXIO:
    case ENODEV: return "dispozitivul nu exista";
    case ETIMEDOUT: return "timpul de asteptare s-a scurs";
    case EINTR: return "operatia a fost intrerupta";
    case ENOTEMPTY: return "folderul nu este gol";
    // Nothing better is known: the system's own words after a Romanian lead.
    default: return "eroare de sistem " + std::to_string(error) + " (" + std::strerror(error) + ")";
    }
}

// Has to run before the game opens files: one that already landed on 0, 1 or 2 would count as open
// and stay there.
void protect_standard_streams() {
    // Goes upwards because open() picks the lowest free number: with 0 and 1 closed, 0 is filled
    // first, so the next open() gives 1.
    for (int fd = 0; fd <= 2; ++fd) {
        if (::fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
        // open() takes the lowest free descriptor, which is this one.
        const int null = ::open("/dev/null", fd == 0 ? O_RDONLY : O_WRONLY);
        // A negative result means open() failed, leaving nothing to close; any number other than
        // fd would be a stray descriptor.
        if (null != fd && null >= 0) ::close(null);
    }
    std::signal(SIGPIPE, SIG_IGN);
}

}  // namespace console
