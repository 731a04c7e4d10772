// One copy of the game per folder: two copies saving into one "salvare.in"
// would lose each other's boards.
#pragma once

// Takes an exclusive lock on the working directory itself (a file the game
// never replaces), held until the process ends. False when another copy
// holds it; true also where the file system offers no locks at all.
bool lock_folder();
