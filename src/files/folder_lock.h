// Lock files that keep a second process out of a folder, or off a file of
// more than one name: two writers replacing one file would lose each
// other's content.
#pragma once

#include <string>
#include <sys/stat.h>

// How taking a lock went.
struct FolderLock {
    enum State {
        held,
        busy,         // another process holds the user's own lock file: another copy runs
        unavailable,  // no lock file could be opened or locked: `error` says why
        refused,      // the lock file there is not one the game uses: `refusal` says why
    };
    enum Refusal { none, of_another, a_link, not_a_file, several_names, not_empty, open_to_others };
    State state = held;
    int error = 0;  // an errno, or no_runtime_folder; for `folder`, also one of regular_file's
    Refusal refusal = none;
    std::string folder = {};  // the lock's folder, when `error` is about the way to it
};

// The identity lock's folder is not set (XDG_RUNTIME_DIR), or not to a path
// from the root.
constexpr int no_runtime_folder = -1;

// Takes an exclusive lock on the lock file `name` in the folder `dir`, held
// until the process ends. A lock file is never removed: one taken away while
// another process waits on it would let two in. The lock file is one the game
// made: created 0600 where there is none, or found empty, 0600, a regular file
// of the user's own (for root, also one of the folder's owner), and in either
// case of that one name only; it is never opened through a link. Any account
// that can open a file can lock it, so the folder itself, a file another
// account made, or a second name of some other file (a hard link, say of the
// file the lock guards) would let anyone keep the game out, and changing its
// mode would change that file's. A lock file this process already holds counts
// as held.
FolderLock lock_folder(int dir, const char* name);

// The lock of the file `file` itself, for one with more than one name (hard
// links): the processes using it through any of its names are kept apart.
// Taken on a lock file named `prefix`, the file's device and inode in the
// user's runtime folder ($XDG_RUNTIME_DIR), which only the user may enter,
// reached as the game reaches every folder: through the user's own links and
// root's only.
FolderLock lock_file_identity(const struct stat& file, const std::string& prefix);

// Why a lock file is refused, in Romanian.
std::string refusal_text(FolderLock::Refusal refusal);
