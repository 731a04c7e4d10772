// Reaching and making the data folder, one part of its path at a time.
#include "launcher/data_folder.h"

#include <cerrno>

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include "console/console_message.h"
#include "files/regular_file.h"

namespace data_folder {

namespace {

using path_walk::Fd;

constexpr int folder_flags = O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;

std::string user_name(uid_t user) {
    if (const passwd* entry = ::getpwuid(user)) return entry->pw_name;
    return std::to_string(user);
}

// What a walk that stopped says about the way to `data`.
std::string walk_problem(const std::string& data, const path_walk::Failure& failure) {
    const std::string about = "drumul spre folderul " + data;
    const std::string foreign = "legatura unui alt utilizator, pe care jocul nu o urmeaza";
    switch (failure.error) {
    case regular_file::foreign_link:
        if (failure.path == data) return "folderul " + data + " este " + foreign;
        return about + " trece prin " + failure.path + ", " + foreign;
    case regular_file::foreign_folder_link: return about + " trece prin " + failure.folder + ", " + foreign;
    case ELOOP: return about + " are prea multe legaturi";
    default: break;
    }
    // A missing folder inside a link's text: only a link's last part is made.
    const std::string& where = failure.folder.empty() ? failure.path : failure.folder;
    if (failure.error == ENOENT) return "folderul " + data + " nu poate fi creat: " + where + " nu exista";
    return "folderul " + data + " nu poate fi creat: " + where + ": " + console::error_text(failure.error);
}

// Fills `problem` with "folderul PATH WHAT" and returns false.
bool refuse(std::string& problem, const std::string& path, const std::string& what) {
    problem = "folderul " + path + " " + what;
    return false;
}

// Reaches `part` from `dir` (the player knows it as `here`) through the links
// the game follows, making it when it is missing, and opens it in `next`.
// Leaves `next` closed when a link took the folder's place meanwhile (or was
// there while the folder took its place back).
bool next_folder(const Fd& dir, const std::string& here, const std::string& part, const std::string& path,
                 Fd& next, std::string& reached, std::string& problem) {
    const uid_t me = ::geteuid();
    path_walk::Place place;
    path_walk::Failure failure;
    if (!path_walk::reach(dir.get(), here, part, path_walk::joined(here, part), place, failure)) {
        problem = walk_problem(path, failure);
        return false;
    }
    reached = place.path;
    next.reset(::openat(place.folder.get(), place.name.c_str(), folder_flags));
    if (!next && errno == ENOENT) {
        // Made only where the user or the system keeps folders: one made in
        // another account's folder would be the user's in a place that
        // account rules, and root's there would shut that account out.
        struct stat parent {};
        if (::fstat(place.folder.get(), &parent) != 0) {
            return refuse(problem, path, "nu poate fi creat: " + console::error_text(errno));
        }
        if (parent.st_uid != me && parent.st_uid != 0) {
            const std::string in = place.shown_in.empty() ? "." : place.shown_in;
            return refuse(problem, path,
                          "nu este creat in " + in + ", folderul utilizatorului " + user_name(parent.st_uid) +
                              "; jocul face foldere doar intr-un folder al dumneavoastra");
        }
        if (::mkdirat(place.folder.get(), place.name.c_str(), 0777) != 0 && errno != EEXIST) {
            return refuse(problem, path, "nu poate fi creat: " + console::error_text(errno));
        }
        next.reset(::openat(place.folder.get(), place.name.c_str(), folder_flags));
    }
    if (next) return true;
    const int error = errno;
    struct stat there {};
    if ((error == ENOTDIR || error == ELOOP) &&
        ::fstatat(place.folder.get(), place.name.c_str(), &there, AT_SYMLINK_NOFOLLOW) == 0 &&
        (S_ISLNK(there.st_mode) || S_ISDIR(there.st_mode))) {
        return true;  // a link there a moment ago, whatever is there now
    }
    if (error == ENOTDIR) {
        return refuse(problem, path, "nu poate fi creat: " + place.path + " nu este un folder");
    }
    return refuse(problem, path, "nu poate fi deschis: " + console::error_text(error));
}

}  // namespace

bool reach(const std::string& path, Fd& folder, std::string& problem) {
    const bool from_root = !path.empty() && path.front() == '/';
    Fd dir(::open(from_root ? "/" : ".", folder_flags));
    if (!dir) return refuse(problem, path, "nu poate fi deschis: " + console::error_text(errno));
    std::string here = from_root ? "/" : "";
    for (const std::string& part : path_walk::names_of(path)) {
        Fd next;
        std::string reached;
        // A link put in the folder's place since the walk saw it is walked
        // again, as a link: followed when the game follows it, else refused
        // as what it is. Only a place that keeps changing gives up.
        for (int walks = 0; !next; ++walks) {
            if (walks == 3) return refuse(problem, path, "s-a schimbat in timp ce jocul pornea");
            if (!next_folder(dir, here, part, path, next, reached, problem)) return false;
        }
        dir = std::move(next);
        here = reached;
    }
    struct stat info {};
    if (::fstat(dir.get(), &info) != 0) {
        return refuse(problem, path, "nu poate fi citit: " + console::error_text(errno));
    }
    if (info.st_uid != ::geteuid()) {
        return refuse(problem, path,
                      "apartine utilizatorului " + user_name(info.st_uid) +
                          "; jocul foloseste doar un folder al dumneavoastra");
    }
    folder = std::move(dir);
    return true;
}

}  // namespace data_folder
