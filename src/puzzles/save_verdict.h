// What the save's reader found of the file a save is about to replace: the
// writer asks it whether the file must be kept first, and tells it when the
// file has become the game's own.
#pragma once

#include "files/target_check.h"

// Whether the file `target` (checked) is one the reader refuses (edited,
// damaged), to be kept under another name before the game's own content
// replaces it: as the last read found it, or, when the file has changed
// since, as a read finds it now.
bool must_keep(const atomic_write::Target& target);

// The file now at `target` is the game's own, which its reader takes.
void remember_own(const atomic_write::Target& target);
