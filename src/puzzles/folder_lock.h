// One copy of the game per folder: two copies saving into one "salvare.in"
// would lose each other's boards.
#pragma once

#include <string>

// How taking a folder's lock went.
struct FolderLock {
    enum State { held, busy, unavailable };
    State state = held;
    int error = 0;  // why the lock is unavailable: an errno
};

// Takes an exclusive lock on `folder` itself (a file the game never
// replaces), held until the process ends; a folder this process already
// holds counts as held. `busy` when another copy holds it; `unavailable`
// when the folder cannot be opened or its file system offers no lock.
FolderLock lock_folder(const std::string& folder);
