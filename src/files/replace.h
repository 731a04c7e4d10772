// Replacing a file's whole content so that a crash, a kill or a full disk at
// any moment leaves either the old file or the new one, never a mix, and
// never writes anywhere but the file meant. In two steps: prepare writes the
// new content beside the file and flushes it; commit renames it over the
// file, abandon removes it.
#pragma once

#include <cstddef>
#include <string>
#include <sys/stat.h>

#include "files/target_check.h"

namespace atomic_write {

// A new content on disk under a temporary name, not yet in place: what
// prepare made, for commit or abandon. One that is neither committed nor
// abandoned is abandoned when it goes.
struct Prepared {
    Prepared() = default;
    ~Prepared();
    Prepared(const Prepared&) = delete;
    Prepared& operator=(const Prepared&) = delete;

    const Target* target = nullptr;  // the file it is to replace
    std::string temporary;           // its name beside it; "" once committed or abandoned
};

// Writes `size` bytes to a new file of a unique name beside `target` (in its
// folder, through the folder's descriptor) and flushes them to disk. The
// file is created exclusively (never through a planted link); it takes over
// the owner, group and mode of the file it replaces where the process may
// set them (0644 less the umask for a new one), always with the owner's
// read and write, and without any access for the group and others where the
// group could not be kept. `target` must outlive `prepared`. False with
// `failure` filled, and nothing left, when it could not be done.
bool prepare(const Target& target, const char* data, std::size_t size, Prepared& prepared, Failure& failure);

// The same with the whole of the open file `source` (`size` bytes) as the
// content, copied piece by piece with its holes kept as holes, taking over
// the owner, group and mode of `like`.
bool prepare_copy(const Target& target, int source, off_t size, const struct stat& like, Prepared& prepared,
                  Failure& failure);

// Renames the prepared content over its target and makes the rename durable.
// False (with `failure`, and the temporary file gone) when the rename fails:
// then the target is as it was.
bool commit(Prepared& prepared, Failure& failure);

// Removes the prepared content; the target stays as it was.
void abandon(Prepared& prepared) noexcept;

// Makes a rename in the folder `dir` durable. The renamed file is already
// in place, so a failure here loses nothing that a later write would not redo.
void sync_directory(int dir) noexcept;

// The failure to make or rename a new file in `place`: a missing file or
// folder means the folder has gone away under the game, a refusal that the
// user may not write the folder.
bool creation_failed(Failure& failure, int error, const Place& place);

}  // namespace atomic_write
