// A copy of a file, or a second name for it, made beside it in one step.
#include "files/keep_copy.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

#include <optional>

#include "files/file_ops.h"
#include "files/regular_file.h"
#include "files/replace.h"
#include "files/temporaries.h"

namespace atomic_write {

namespace {

using file_ops::ops;
using path_walk::Fd;

Kept not_kept(Failure& failure, int error, const std::string& path) {
    fail(failure, error, path);
    return Kept::failed;
}

// What an older file `kept` in `dir` makes of the copy: nothing when there is
// none or it may be replaced; `already` when it is the file itself; `failed`
// (with `failure`) when it may not be replaced.
std::optional<Kept> older_in_the_way(const Target& target, int dir, const std::string& kept, Failure& failure) {
    struct stat older {};
    if (ops().fstatat(dir, kept.c_str(), &older, AT_SYMLINK_NOFOLLOW) != 0) {
        if (errno == ENOENT) return std::nullopt;
        return not_kept(failure, errno, kept);  // never replaced unseen
    }
    if (same_file(older, target.info)) return Kept::already;
    // An older copy is replaced only as the file itself would be; a link
    // of the user's own is only a name, never followed here.
    if (S_ISLNK(older.st_mode)) {
        if (older.st_uid == geteuid()) return std::nullopt;
        return not_kept(failure, regular_file::foreign_link, kept);
    }
    if (may_be_replaced(dir, kept, kept, older, failure)) return std::nullopt;
    return Kept::failed;
}

// A file the user may write but not read (mode 0200): a second name, moved
// over the older copy in one step.
Kept second_name(const Target& target, const Target& copy, Failure& failure) {
    const Place& from = target.place;
    const int dir = copy.place.folder.get();
    const std::string temporary = temporary_name(copy.place.name);
    if (ops().link(from.folder.get(), from.name.c_str(), dir, temporary.c_str()) != 0) {
        return not_kept(failure, errno, from.path);
    }
    if (ops().rename(dir, temporary.c_str(), dir, copy.place.name.c_str()) != 0) {
        const int renaming = errno;
        ops().unlink(dir, temporary.c_str());
        creation_failed(failure, renaming, copy.place);
        return Kept::failed;
    }
    sync_directory(dir);  // on disk before the original is replaced
    return Kept::linked;
}

}  // namespace

Kept keep_copy(const Target& target, int dir, const std::string& kept, Failure& failure) {
    if (const std::optional<Kept> stop = older_in_the_way(target, dir, kept, failure)) return *stop;
    Target copy;
    copy.place = Place{Fd(ops().dup(dir)), kept, kept, ""};
    if (!copy.place.folder) return not_kept(failure, errno, kept);
    const Place& from = target.place;
    const Fd source(ops().open(from.folder.get(), from.name.c_str(),
                               O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY, 0));
    if (!source) {
        if (errno == EACCES) return second_name(target, copy, failure);
        return not_kept(failure, errno, from.path);
    }
    struct stat info {};
    if (ops().fstat(source.get(), &info) != 0 || !same_file(info, target.info)) {
        return not_kept(failure, EBUSY, from.path);  // not the file checked a moment ago
    }
    Prepared prepared;
    if (!prepare_copy(copy, source.get(), info.st_size, target.info, prepared, failure)) return Kept::failed;
    if (!commit(prepared, failure)) return Kept::failed;
    return Kept::copied;
}

void take_back(const Target& target, int dir, const std::string& kept) {
    struct stat now {}, second {};
    const Place& at = target.place;
    if (ops().fstatat(at.folder.get(), at.name.c_str(), &now, AT_SYMLINK_NOFOLLOW) == 0 &&
        ops().fstatat(dir, kept.c_str(), &second, AT_SYMLINK_NOFOLLOW) == 0 && same_file(now, second)) {
        ops().unlink(dir, kept.c_str());
    }
}

}  // namespace atomic_write
