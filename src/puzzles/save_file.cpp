// The save file "salvare.in": the writer and the two readers.
#include "puzzles/save_file.h"

#include <cstdio>
#include <cstring>

#include "puzzles/atomic_write.h"
#include "puzzles/save_format.h"

namespace {

using save_format::SaveContents;

// Reads the whole file; false when it cannot be opened.
bool read_file(SaveContents& contents) {
    std::FILE* salvare = std::fopen(save_format::file_name, "r");
    if (salvare == nullptr) return false;
    save_format::read_save(salvare, contents);
    std::fclose(salvare);
    return true;
}

// Takes the stored history, when all of it is there, with its invariant
// restored.
bool take_history(SaveContents& contents) {
    if (!contents.history_complete) return false;
    save_format::repair_history(contents.history);
    history = contents.history;
    return true;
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

void scriere_salvare(bool with_board) {
    static char text[save_format::max_text];
    std::size_t size = save_format::format_save(text, with_board);
    int error = atomic_write::replace_file(save_format::file_name, text, size);
    if (error != 0) {
        std::fprintf(stderr, "Talvenorix: the game could not be saved (%s: %s)\n",
                     save_format::file_name, std::strerror(error));
    }
}

bool citire_salvare() {
    static SaveContents contents;
    contents = SaveContents{};
    if (!read_file(contents) || !contents.has_flag) return false;

    bool took_history = take_history(contents);
    bool took_board = false;
    if (contents.flag != 0) {
        if (!contents.board_complete) {
            std::fprintf(stderr, "Talvenorix: the stored game is incomplete and was not resumed\n");
        } else if (auto problem = save_format::board_problem(contents.board)) {
            std::fprintf(stderr, "Talvenorix: the stored game was not resumed (%s)\n",
                         problem->c_str());
        } else {
            take_board(contents.board);
            took_board = true;
        }
    }
    if (took_history || took_board) board.dealt_or_read = true;
    return took_board;
}

void read_stored_history() {
    static SaveContents contents;
    contents = SaveContents{};
    if (read_file(contents)) take_history(contents);
}
