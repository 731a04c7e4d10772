// The save file "salvare.in": the writer and the two readers.
#include "puzzles/save_file.h"

#include <cerrno>
#include <cstdio>
#include <optional>
#include <string>

#include "console/console_message.h"
#include "puzzles/atomic_write.h"
#include "puzzles/regular_file.h"
#include "puzzles/save_format.h"

namespace {

using save_format::SaveContents;

// What one read of the save file found.
struct Read {
    bool opened = false;
    int error = 0;  // why it could not be opened
    SaveContents contents;
    std::optional<std::string> board_problem;  // of a complete board part

    // The reader takes everything the file holds.
    bool accepted() const {
        const SaveContents& c = contents;
        return opened && c.has_flag && c.history_complete &&
               (c.flag == 0 || (c.board_complete && !board_problem));
    }
};

Read& read_file() {
    static Read read;  // the board records are 1.3 kB: kept off the stack
    read = Read{};
    // Only the player's own links are followed, as the writer follows them.
    std::string target;
    atomic_write::Failure failure;
    if (!atomic_write::resolve(save_format::file_name, target, failure)) {
        read.error = failure.error;
        return read;
    }
    std::FILE* salvare = regular_file::open_for_reading(target, read.error, false);
    if (salvare == nullptr) return read;
    read.opened = true;
    SaveContents& c = read.contents;
    save_format::read_save(salvare, c);
    if (c.has_flag && c.flag != 0 && !c.board_complete) {
        c.history_complete = save_format::read_tail_history(salvare, c.history);
    }
    if (c.board_complete) read.board_problem = save_format::board_problem(c.board);
    std::fclose(salvare);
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

std::string failed(const atomic_write::Failure& failure) {
    return failure.path + " (" + regular_file::problem(failure.error) + ")";
}

constexpr char kept_name[] = "salvare.in.bad";

// Whether the stored file is one the reader refuses (edited, damaged): it
// is kept under another name before the game's own content replaces it,
// so nothing the player had is lost without a word.
bool must_keep() {
    const Read& read = read_file();
    if (read.accepted()) return false;
    // Nothing to keep: no file, or one the write refuses in its turn.
    return read.opened || !(read.error == ENOENT || read.error == regular_file::not_regular ||
                            read.error == EISDIR || read.error == regular_file::foreign_link);
}

}  // namespace

bool scriere_salvare(bool with_board) {
    static char text[save_format::max_text];
    std::size_t size = save_format::format_save(text, with_board);
    using atomic_write::Kept;
    const bool keep = must_keep();
    Kept kept = Kept::already;
    atomic_write::Target replaced;
    // The copy is made once the new content is on disk and the file has
    // passed every check, so a save that fails before never touches it.
    auto keep_first = [&](const atomic_write::Target& target, atomic_write::Failure& failure) {
        if (!keep) return true;
        replaced = target;
        kept = atomic_write::keep_copy(target, kept_name, failure);
        return kept != Kept::failed;
    };
    atomic_write::Failure failure;
    if (!atomic_write::replace_file(save_format::file_name, text, size, failure, keep_first)) {
        if (kept == Kept::failed) {
            console::message("jocul salvat refuzat nu a putut fi pastrat, asa ca nu a fost inlocuit: " +
                             failed(failure));
            return false;
        }
        // A second name made for the copy must not outlive a failed save.
        if (kept == Kept::linked) atomic_write::take_back(replaced, kept_name);
        console::message("jocul nu a putut fi salvat in " + failed(failure));
        return false;
    }
    if (kept == Kept::copied || kept == Kept::linked) {
        console::message(std::string("jocul salvat refuzat a fost pastrat in ") + kept_name);
    }
    return true;
}

bool citire_salvare() {
    Read& read = read_file();
    if (!read.opened) {
        if (read.error != ENOENT) {
            console::message(std::string("jocul salvat nu a fost reluat: ") + save_format::file_name +
                             " nu poate fi citit (" + regular_file::problem(read.error) + ")");
        }
        return false;
    }
    SaveContents& contents = read.contents;
    if (!contents.has_flag) return false;
    take_history(contents);
    bool took_board = false;
    if (contents.flag != 0) {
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
                         regular_file::problem(read.error) + ")");
    }
}

std::string save_target() {
    std::string target;
    atomic_write::Failure failure;
    if (!atomic_write::resolve(save_format::file_name, target, failure)) return save_format::file_name;
    return target;
}

void remove_interrupted_saves(const std::string& folder, const std::string& target) {
    atomic_write::remove_temporaries(folder, {save_format::file_name, kept_name, target});
}
