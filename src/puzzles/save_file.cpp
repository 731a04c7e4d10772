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
    std::FILE* salvare = regular_file::open_for_reading(save_format::file_name, read.error);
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

// A stored file that the reader refuses (edited, damaged) is kept under
// another name before the game's own content replaces it, so nothing the
// player had is lost without a word. False when it could not be kept.
bool keep_refused_file() {
    const Read& read = read_file();
    if (read.accepted()) return true;
    // Nothing to keep: no file, or one that is not a regular file, which the
    // write refuses in its turn.
    if (!read.opened && (read.error == ENOENT || read.error == regular_file::not_regular ||
                         read.error == EISDIR)) {
        return true;
    }
    atomic_write::Failure failure;
    const std::string kept = atomic_write::keep_copy(save_format::file_name, ".bad", failure);
    if (kept.empty()) {
        console::message("jocul salvat refuzat nu a putut fi pastrat, asa ca nu a fost inlocuit: " +
                         failed(failure));
        return false;
    }
    console::message("jocul salvat refuzat a fost pastrat in " + kept);
    return true;
}

}  // namespace

bool scriere_salvare(bool with_board) {
    if (!keep_refused_file()) return false;
    static char text[save_format::max_text];
    std::size_t size = save_format::format_save(text, with_board);
    atomic_write::Failure failure;
    if (!atomic_write::replace_file(save_format::file_name, text, size, failure)) {
        console::message("jocul nu a putut fi salvat in " + failed(failure));
        return false;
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
