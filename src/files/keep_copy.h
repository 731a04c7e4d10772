// Keeping the content of a file under another name before it is replaced:
// how a file that must not be lost is kept before a new content replaces it.
#pragma once

#include <string>

#include "files/target_check.h"

namespace atomic_write {

// How keep_copy went.
enum class Kept { copied, linked, already, failed };

// Keeps the content of `target` under the name `kept` in the folder `dir`
// (replacing an older file of that name only where check_target would let
// it replace `target`; fails otherwise): a copy written as a replace
// writes, piece by piece, holes kept as holes; or, for a file the user may
// not read, a second name (`linked`: take it away again with take_back when
// `target` is not replaced after all). `already` when `kept` is already a
// name of that very file. Either way on disk, its folder flushed, on return.
Kept keep_copy(const Target& target, int dir, const std::string& kept, Failure& failure);

// Takes the second name `kept` in `dir` away again when it still names `target`.
void take_back(const Target& target, int dir, const std::string& kept);

}  // namespace atomic_write
