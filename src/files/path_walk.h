// Reaching a file one folder at a time from a descriptor, following only the
// symbolic links of the user the game runs as and root's (the system's), so
// that no folder on the way that another account can swap steers the game
// into another place.
#pragma once

#include <deque>
#include <string>

#include <sys/types.h>

namespace path_walk {

// An open descriptor, closed with its owner.
class Fd {
public:
    Fd() = default;
    explicit Fd(int fd) : fd_(fd) {}
    ~Fd() { reset(); }
    Fd(Fd&& other) noexcept : fd_(other.release()) {}
    Fd& operator=(Fd&& other) noexcept {
        if (this != &other) reset(other.release());
        return *this;
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;

    int get() const { return fd_; }
    explicit operator bool() const { return fd_ >= 0; }
    int release() {
        const int fd = fd_;
        fd_ = -1;
        return fd;
    }
    void reset(int fd = -1);

private:
    int fd_ = -1;
};

// What failed: the errno (or one of regular_file's own codes), the file the
// player knows it by (the name given, or where the player's link leads),
// and the folder the problem is about, when it is about a folder.
struct Failure {
    int error = 0;
    std::string path;
    std::string folder;
};

// Whether a link of `owner` is followed: the user's own, or root's, whose
// links are the system's (/home -> /srv/home, say).
bool followed(uid_t owner);

// Fills `failure` and returns false.
bool fail(Failure& failure, int error, const std::string& path, const std::string& folder = {});

// A file as the walk reached it: its folder, open, and its name there. The
// folder is held by its descriptor, so whatever is renamed or swapped on the
// way afterwards, every use goes to this very folder.
struct Place {
    Fd folder;             // opened with O_PATH
    std::string name;      // one name, without a slash
    std::string path;      // how the player knows the file
    std::string shown_in;  // how the player knows the folder; "" for the working directory
};

// Reaches `path` from the folder `from` (known to the player as `from_shown`,
// "" for the working directory), `path` itself known as `shown`: every
// folder on the way is opened with O_NOFOLLOW from the one before it; a
// symbolic link, of a folder or of the file, is followed only when the link
// itself belongs to the user the game runs as, or to root. The file need
// not exist. A link of another account fails with regular_file::foreign_link
// (at the file) or foreign_folder_link (at a folder, named in `folder`).
bool reach(int from, const std::string& from_shown, const std::string& path, const std::string& shown,
           Place& place, Failure& failure);

// The same file reached again from a place found before: its folder stays,
// and a link of the user's own (or root's) now at its name is followed.
bool reach_again(const Place& known, Place& place, Failure& failure);

// The names of the path `text`, without empty ones and "." (".." is kept).
std::deque<std::string> names_of(const std::string& text);

// `name` inside the folder the player knows as `folder` ("" for this one).
std::string joined(const std::string& folder, const std::string& name);

}  // namespace path_walk
