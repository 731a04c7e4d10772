// Walking a path folder by folder, following only the user's own links and
// root's.
#include "files/path_walk.h"

#include <cerrno>
#include <deque>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "files/file_ops.h"
#include "files/regular_file.h"

namespace path_walk {

namespace {

using file_ops::ops;

constexpr int max_links = 40;  // as the kernel allows

}  // namespace

std::deque<std::string> names_of(const std::string& text) {
    std::deque<std::string> names;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t slash = text.find('/', start);
        if (slash == std::string::npos) slash = text.size();
        std::string name = text.substr(start, slash - start);
        if (!name.empty() && name != ".") names.push_back(std::move(name));
        start = slash + 1;
    }
    return names;
}

namespace {

// `text` read from a link at `link_shown`, as the player would write it.
std::string beside(const std::string& link_shown, const std::string& text) {
    if (!text.empty() && text.front() == '/') return text;
    const std::size_t slash = link_shown.rfind('/');
    return slash == std::string::npos ? text : link_shown.substr(0, slash + 1) + text;
}

// The text of the link open at `link` (O_PATH, its stat in `info`) when it
// is followed: the owner and the text are of one and the same link, whatever
// replaces it meanwhile. Returns 0, regular_file::foreign_link, or an errno.
int link_text(const Fd& link, const struct stat& info, std::string& text) {
    if (!followed(info.st_uid)) return regular_file::foreign_link;
    char buffer[4096];
    const ssize_t length = ops().readlink(link.get(), "", buffer, sizeof buffer);
    if (length < 0) return errno;
    if (static_cast<std::size_t>(length) >= sizeof buffer) return ENAMETOOLONG;
    text.assign(buffer, static_cast<std::size_t>(length));
    return 0;
}

// Reads the link `name` in `dir` when it is followed. Returns 0,
// regular_file::foreign_link, or an errno (EINVAL: not a link).
int own_link(int dir, const std::string& name, std::string& text) {
    const Fd link(ops().open(dir, name.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC, 0));
    if (!link) return errno;
    struct stat info {};
    if (ops().fstat(link.get(), &info) != 0) return errno;
    if (!S_ISLNK(info.st_mode)) return EINVAL;
    return link_text(link, info, text);
}

}  // namespace

bool followed(uid_t owner) { return owner == ::geteuid() || owner == 0; }

void Fd::reset(int fd) {
    const int open = fd_;
    fd_ = fd;
    if (open < 0) return;
    try {
        ops().close(open);
    } catch (...) {  // a descriptor given up on: nothing may leave a destructor
    }
}

bool fail(Failure& failure, int error, const std::string& path, const std::string& folder) {
    failure = {error, path, folder};
    return false;
}

std::string joined(const std::string& folder, const std::string& name) {
    if (folder.empty()) return name;
    if (folder.back() == '/') return folder + name;
    return folder + "/" + name;
}

bool reach(int from, const std::string& from_shown, const std::string& path, const std::string& shown_first,
           Place& place, Failure& failure) {
    std::string shown = shown_first;
    std::string here = from_shown;
    Fd dir(ops().open(from, ".", O_PATH | O_DIRECTORY | O_CLOEXEC, 0));
    if (!dir) return fail(failure, errno, shown);
    std::deque<std::string> todo = names_of(path);
    auto start_over = [&](const std::string& text) {
        if (text.empty() || text.front() != '/') return true;
        dir.reset(ops().open(AT_FDCWD, "/", O_PATH | O_DIRECTORY | O_CLOEXEC, 0));
        here.assign(1, '/');  // not = "/": GCC 12 sees a false overlap there (-Wrestrict)
        return static_cast<bool>(dir);
    };
    if (!start_over(path)) return fail(failure, errno, shown);
    if (todo.empty()) return fail(failure, EISDIR, shown);
    int links = 0;
    while (true) {
        const std::string name = todo.front();
        todo.pop_front();
        if (todo.empty()) {
            // The file itself: a link of the user's own (or root's) leads on,
            // anything else (or nothing yet) is the file.
            struct stat info {};
            if (ops().fstatat(dir.get(), name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0 && errno != ENOENT) {
                return fail(failure, errno, shown);
            }
            std::string text;
            const int error = S_ISLNK(info.st_mode) ? own_link(dir.get(), name, text) : EINVAL;
            if (error == EINVAL) {  // not a link (or no longer one): the file, or none yet
                place = Place{std::move(dir), name, shown, here};
                return true;
            }
            if (error != 0) return fail(failure, error, shown);
            if (++links > max_links) return fail(failure, ELOOP, shown);
            shown = beside(shown, text);
            todo = names_of(text);
            if (!start_over(text)) return fail(failure, errno, shown);
            if (todo.empty()) return fail(failure, EISDIR, shown);
            continue;
        }
        // A folder on the way: what stands at its name, opened once, is what
        // is checked and used, so a folder swapped for a link meanwhile is
        // seen as the link it has become.
        const std::string folder = joined(here, name);
        Fd next(ops().open(dir.get(), name.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC, 0));
        if (!next) return fail(failure, errno, shown, folder);
        struct stat info {};
        if (ops().fstat(next.get(), &info) != 0) return fail(failure, errno, shown, folder);
        if (S_ISDIR(info.st_mode)) {
            dir = std::move(next);
            here = folder;
            continue;
        }
        if (!S_ISLNK(info.st_mode)) return fail(failure, ENOTDIR, shown, folder);
        std::string text;
        const int link_error = link_text(next, info, text);
        if (link_error == regular_file::foreign_link) {
            return fail(failure, regular_file::foreign_folder_link, shown, folder);
        }
        if (link_error != 0) return fail(failure, link_error, shown, folder);
        if (++links > max_links) return fail(failure, ELOOP, shown);
        std::deque<std::string> inner = names_of(text);
        todo.insert(todo.begin(), inner.begin(), inner.end());
        if (!start_over(text)) return fail(failure, errno, shown);
    }
}

bool reach_again(const Place& known, Place& place, Failure& failure) {
    return reach(known.folder.get(), known.shown_in, known.name, known.path, place, failure);
}

}  // namespace path_walk
