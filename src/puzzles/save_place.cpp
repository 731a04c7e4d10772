// The folders of the save file, reached once and held for the whole run.
#include "puzzles/save_place.h"

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "files/file_ops.h"
#include "files/target_check.h"
#include "files/temporaries.h"
#include "puzzles/save_file.h"
#include "puzzles/save_format.h"

namespace {

using atomic_write::same_file;
using file_ops::ops;
using path_walk::Fd;

// What hold_save_place() reached.
struct Held {
    Fd game;  // the working directory as it was
    struct stat game_info {};
    bool reached = false;
    path_walk::Place save;
};

Held& held() {
    static Held place;
    return place;
}

// Whether the working directory is still the one held: tests move from folder
// to folder in one process, the game never does.
bool holds_here() {
    const Held& h = held();
    struct stat here {};
    return h.game && ops().fstatat(AT_FDCWD, ".", &here, 0) == 0 && same_file(here, h.game_info);
}

}  // namespace

namespace save_place {

bool reach(path_walk::Place& place, path_walk::Failure& failure) {
    const char* name = save_format::file_name;
    if (!holds_here()) return path_walk::reach(AT_FDCWD, "", name, name, place, failure);
    const Held& h = held();
    if (h.reached) return path_walk::reach_again(h.save, place, failure);
    return path_walk::reach(h.game.get(), "", name, name, place, failure);
}

Fd game_folder() {
    if (holds_here()) return Fd(ops().dup(held().game.get()));
    return Fd(ops().open(AT_FDCWD, ".", O_PATH | O_DIRECTORY | O_CLOEXEC, 0));
}

}  // namespace save_place

const SavePlace& hold_save_place() {
    static SavePlace found;
    Held& h = held();
    h = Held{};
    found = SavePlace{};
    h.game = Fd(open(".", O_PATH | O_DIRECTORY | O_CLOEXEC));
    if (!h.game || fstat(h.game.get(), &h.game_info) != 0) {
        found.folders.push_back({h.game.get(), "", {}});  // its lock says why it cannot be taken
        return found;
    }
    found.folders.push_back({h.game.get(), "", {save_format::file_name, save_format::kept_name}});
    path_walk::Failure failure;
    h.reached = path_walk::reach(h.game.get(), "", save_format::file_name, save_format::file_name, h.save, failure);
    if (!h.reached) return found;  // the reads and the save say why
    struct stat folder {};
    if (fstat(h.save.folder.get(), &folder) == 0 && same_file(folder, h.game_info)) {
        if (h.save.name != save_format::file_name) found.folders[0].names.push_back(h.save.name);
    } else {
        found.folders.push_back({h.save.folder.get(), h.save.shown_in, {h.save.name}});
    }
    struct stat file {};
    if (fstatat(h.save.folder.get(), h.save.name.c_str(), &file, AT_SYMLINK_NOFOLLOW) == 0 &&
        S_ISREG(file.st_mode) && file.st_nlink > 1) {
        found.several_names = true;
        found.file = file;
        found.path = h.save.path;
    }
    return found;
}

void remove_interrupted_saves(const SaveFolder& folder) { atomic_write::remove_temporaries(folder.fd, folder.names); }
