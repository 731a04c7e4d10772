// Checking the file about to be replaced: its kind, the user's right to
// write it, and the user's right to replace it in its folder.
#include "files/target_check.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

#include "files/file_ops.h"
#include "files/regular_file.h"

namespace atomic_write {

namespace {

using file_ops::ops;

// Whether the player lets the game write the file: 0, EACCES, or the errno
// of a check that could not be made. Root may write anything, so for root a
// file without any write permission counts as kept read-only on purpose.
int may_write(int dir, const std::string& name, const struct stat& info) {
    if (geteuid() == 0) return (info.st_mode & 0222) != 0 ? 0 : EACCES;
    if (ops().faccessat(dir, name.c_str(), W_OK, AT_EACCESS) == 0) return 0;
    return errno == EPERM ? EACCES : errno;  // a read-only disk says so
}

// In a sticky folder (like /tmp) only the owner of a file or of the folder
// may replace the file. The rename would be refused too, but only once the
// new content is written and the refused copy kept, over an older one.
bool may_replace_in(int dir, const struct stat& info) {
    const uid_t user = geteuid();
    if (user == 0 || info.st_uid == user) return true;
    struct stat folder {};
    if (ops().fstat(dir, &folder) != 0) return true;  // the write finds out why
    return (folder.st_mode & S_ISVTX) == 0 || folder.st_uid == user;
}

}  // namespace

bool same_file(const struct stat& one, const struct stat& other) {
    return one.st_ino == other.st_ino && one.st_dev == other.st_dev;
}

bool may_be_replaced(int dir, const std::string& name, const std::string& path, const struct stat& info,
                     Failure& failure) {
    // A link here is one put at the name since the walk looked: another
    // account's is named as the walk names it.
    if (S_ISLNK(info.st_mode) && !path_walk::followed(info.st_uid)) {
        return fail(failure, regular_file::foreign_link, path);
    }
    if (!S_ISREG(info.st_mode)) {
        return fail(failure, S_ISDIR(info.st_mode) ? EISDIR : regular_file::not_regular, path);
    }
    if (const int error = may_write(dir, name, info)) return fail(failure, error, path);
    if (!may_replace_in(dir, info)) return fail(failure, regular_file::sticky_folder, path);
    return true;
}

bool check_target(Place place, Target& target, Failure& failure) {
    target = Target{};
    target.place = std::move(place);
    const Place& at = target.place;
    target.exists = ops().fstatat(at.folder.get(), at.name.c_str(), &target.info, AT_SYMLINK_NOFOLLOW) == 0;
    if (!target.exists) {
        if (errno == ENOENT) return true;
        return fail(failure, errno, at.path);
    }
    return may_be_replaced(at.folder.get(), at.name, at.path, target.info, failure);
}

}  // namespace atomic_write
