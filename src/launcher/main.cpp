// The launcher's helper: reaches the player's data folder (making what is
// missing of it) and prints "DEVICE INODE FOLDER/", the folder's path without
// links, for the launcher to enter and compare; or, with exit code 1, the
// line that says why not.
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

#include "console/console_message.h"
#include "launcher/data_folder.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fputs("usage: data-folder FOLDER\n", stderr);
        return 2;
    }
    const std::string path = argv[1];
    path_walk::Fd folder;
    std::string problem;
    if (!data_folder::reach(path, folder, problem)) {
        std::printf("%s\n", problem.c_str());
        return 1;
    }
    struct stat info {};
    std::string reached;
    if (::fstat(folder.get(), &info) == 0 && ::fchdir(folder.get()) == 0) {
        if (char* cwd = ::getcwd(nullptr, 0)) {
            reached = cwd;
            std::free(cwd);
        }
    }
    if (reached.empty()) {
        std::printf("folderul %s nu poate fi deschis: %s\n", path.c_str(), console::error_text(errno).c_str());
        return 1;
    }
    // The closing slash keeps a name that ends in a line feed whole through
    // the shell's $(...).
    if (reached.back() != '/') reached += '/';
    std::printf("%ju %ju %s", static_cast<std::uintmax_t>(info.st_dev), static_cast<std::uintmax_t>(info.st_ino),
                reached.c_str());
    return std::fflush(stdout) == 0 ? 0 : 1;
}
