// Reading the save file "salvare.in": the two readers, and the verdict they
// leave for the writer.
#include "puzzles/save_file.h"

#include <cerrno>
#include <cstdio>
#include <optional>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "console/console_message.h"
#include "files/file_ops.h"
#include "files/regular_file.h"
#include "puzzles/save_format.h"
#include "puzzles/save_place.h"
#include "puzzles/save_verdict.h"

namespace {

using save_format::SaveContents;

// What one read of the save file found.
struct Read {
    bool opened = false;
    int error = 0;  // why it could not be opened
    std::string error_folder;  // the folder that problem is about
    SaveContents contents;
    std::optional<std::string> board_problem;  // of a complete board part

    // The reader takes everything the file holds.
    bool accepted() const {
        const SaveContents& c = contents;
        return opened && c.has_flag && c.history_complete &&
               (c.flag == 0 || (c.board_complete && !board_problem));
    }
};

// What the last read or save found of the file it was about: whether a save
// must keep it first. A save asks this instead of reading the file again,
// for as long as the file is still that one, unchanged.
struct Verdict {
    bool known = false;
    struct stat file {};
    bool keep = false;
};

Verdict& verdict() {
    static Verdict last;
    return last;
}

// Whether two stats are of one file in one and the same version.
bool same_version(const struct stat& one, const struct stat& other) {
    auto same_time = [](const timespec& a, const timespec& b) {
        return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
    };
    return atomic_write::same_file(one, other) && one.st_size == other.st_size &&
           same_time(one.st_mtim, other.st_mtim) && same_time(one.st_ctim, other.st_ctim);
}

// Whether what `read` found is a file the reader refuses (edited, damaged):
// it is kept under another name before the game's own content replaces it,
// so nothing the player had is lost without a word.
bool refused(const Read& read) {
    if (read.accepted()) return false;
    // Nothing to keep: no file, or one the write refuses in its turn.
    return read.opened || !(read.error == ENOENT || read.error == regular_file::not_regular ||
                            read.error == EISDIR || read.error == regular_file::foreign_link ||
                            read.error == regular_file::foreign_folder_link);
}

// Reads the file at `place` into `read`, and remembers its verdict. (The
// reader's calls are its own, not the writer's: a read changes nothing.)
void read_at(const path_walk::Place& place, Read& read) {
    Verdict& last = verdict();
    last = Verdict{};
    std::FILE* salvare = regular_file::open_for_reading_at(place.folder.get(), place.name, read.error);
    if (salvare == nullptr) {
        last.known = ::fstatat(place.folder.get(), place.name.c_str(), &last.file, AT_SYMLINK_NOFOLLOW) == 0;
        last.keep = refused(read);
        return;
    }
    read.opened = true;
    last.known = ::fstat(fileno(salvare), &last.file) == 0;
    SaveContents& c = read.contents;
    save_format::read_save(salvare, c);
    if (c.has_flag && c.flag != 0 && !c.board_complete) {
        c.history_complete = save_format::read_tail_history(salvare, c.history);
    }
    if (c.board_complete) read.board_problem = save_format::board_problem(c.board);
    std::fclose(salvare);
    last.keep = refused(read);
}

// A Read to fill; the board records are 1.3 kB: kept off the stack.
Read& fresh_read() {
    static Read read;
    read = Read{};
    return read;
}

Read& read_file() {
    Read& read = fresh_read();
    // Only the player's own links (and root's) are followed, as the writer
    // follows them.
    path_walk::Place place;
    path_walk::Failure failure;
    if (!save_place::reach(place, failure)) {
        verdict() = Verdict{};
        read.error = failure.error;
        read.error_folder = failure.folder;
        return read;
    }
    read_at(place, read);
    return read;
}

// Takes the stored history, when all of it is there, with its invariant
// restored.
void take_history(SaveContents& contents) {
    if (!contents.history_complete) return;
    save_format::repair_history(contents.history);
    history = contents.history;
}

void take_board(const save_format::StoredBoard& stored) {
    for (int r = 1; r <= 9; ++r) {
        for (int c = 1; c <= 9; ++c) {
            board.M[r][c] = stored.M[r][c];
            board.copie[r][c] = stored.copie[r][c];
            board.V[r][c] = stored.V[r][c];
            board.colors[r][c] = stored.colors[r][c];
        }
    }
    board.nr = stored.nr;
    board.timp = stored.timp;
    board.t = stored.t;
}

}  // namespace

bool must_keep(const atomic_write::Target& target) {
    if (!target.exists) return false;
    const Verdict& last = verdict();
    if (last.known && same_version(last.file, target.info)) return last.keep;
    read_at(target.place, fresh_read());
    return verdict().keep;
}

void remember_own(const atomic_write::Target& target) {
    Verdict& last = verdict();
    const path_walk::Place& at = target.place;
    last.known = file_ops::ops().fstatat(at.folder.get(), at.name.c_str(), &last.file, AT_SYMLINK_NOFOLLOW) == 0;
    last.keep = false;
}

bool citire_salvare() {
    Read& read = read_file();
    if (!read.opened) {
        if (read.error != ENOENT) {
            console::message(std::string("jocul salvat nu a fost reluat: ") + save_format::file_name +
                             " nu poate fi citit (" + regular_file::problem(read.error, read.error_folder) + ")");
        }
        return false;
    }
    SaveContents& contents = read.contents;
    if (contents.too_long) {
        console::message(std::string("jocul salvat din ") + save_format::file_name + " nu a fost reluat (" +
                         "numerele sale nu se incheie in primii " + std::to_string(save_format::max_read) +
                         " de octeti, cat incape un joc salvat)");
    }
    if (!contents.has_flag) return false;
    take_history(contents);
    bool took_board = false;
    if (contents.flag != 0 && !contents.too_long) {  // a file cut short was said above
        if (!contents.board_complete) {
            console::message(std::string("jocul salvat din ") + save_format::file_name +
                             " este incomplet si nu a fost reluat");
        } else if (read.board_problem) {
            console::message(std::string("jocul salvat din ") + save_format::file_name +
                             " nu a fost reluat (" + *read.board_problem + ")");
        } else {
            take_board(contents.board);
            took_board = true;
        }
    }
    // Only a file taken whole gives the run something of its own to store:
    // a quit must not write over a refused board.
    if (read.accepted()) board.dealt_or_read = true;
    return took_board;
}

void read_stored_history() {
    Read& read = read_file();
    if (read.opened) {
        take_history(read.contents);
    } else if (read.error != ENOENT) {
        console::message(std::string(save_format::file_name) + " nu poate fi citit (" +
                         regular_file::problem(read.error, read.error_folder) + ")");
    }
}

