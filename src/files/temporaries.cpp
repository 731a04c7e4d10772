// Temporary files: a unique name beside the file, made exclusively, and
// removed at the next start when a replace was cut short.
#include "files/temporaries.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <random>

#include "files/file_ops.h"

namespace atomic_write {

namespace {

using file_ops::ops;

constexpr char alphabet[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
constexpr char temporary_mark[] = ".tmp-";
constexpr std::size_t suffix_length = 6;

// Whether `name` is one of the temporary names of the file named `base`.
bool is_temporary_of(const std::string& name, const std::string& base) {
    const std::string lead = base + temporary_mark;
    if (name.size() != lead.size() + suffix_length || name.compare(0, lead.size(), lead) != 0) return false;
    return name.find_first_not_of(alphabet, lead.size()) == std::string::npos;
}

}  // namespace

// Six letters or digits, from the system's randomness: never from a seeded
// generator whose draws someone else relies on.
std::string temporary_name(const std::string& base) {
    static std::random_device source;
    std::string name = base + temporary_mark;
    for (std::size_t k = 0; k < suffix_length; ++k) name += alphabet[source() % (sizeof alphabet - 1)];
    return name;
}

int create_temporary(int dir, const std::string& base, mode_t mode, std::string& name, int& error) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        name = temporary_name(base);
        const int fd = ops().open(dir, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
        if (fd >= 0) return fd;
        error = errno;
        name.clear();
        if (error != EEXIST) return -1;
    }
    error = EEXIST;
    return -1;
}

void remove_temporaries(int dir, const std::vector<std::string>& names) {
    if (names.empty()) return;
    std::vector<std::string> found;
    if (ops().list(dir, found) != 0 && found.empty()) return;  // nothing listed, nothing removed
    for (const std::string& name : found) {
        auto of_name = [&](const std::string& base) { return is_temporary_of(name, base); };
        if (std::none_of(names.begin(), names.end(), of_name)) continue;
        struct stat info {};
        if (ops().fstatat(dir, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0) continue;
        if (S_ISREG(info.st_mode) && info.st_uid == geteuid()) ops().unlink(dir, name.c_str());
    }
}

}  // namespace atomic_write
