// The save file's text seen from inside: what a read found, the checks that
// decide whether it is taken, and the exact text the writer produces.
#pragma once

#include <cstddef>
#include <cstdio>
#include <optional>
#include <string>

#include "state/state.h"

namespace save_format {

constexpr const char* file_name = "salvare.in";
constexpr const char* kept_name = "salvare.in.bad";  // a refused file, kept beside it
constexpr std::size_t max_text = 8192;  // 361 numbers of at most 12 characters, and line ends
// What the reader reads of a file at most: a save holds 361 numbers, which
// the game writes in under max_text bytes; spaced out by hand however one
// likes, they still fit eight times over. A file whose numbers go on past
// this is not a save, and nothing further of it is read.
constexpr long max_read = 8 * static_cast<long>(max_text);

// The board part of a save file, rows and columns 1-9 in use.
struct StoredBoard {
    int32 M[10][10], copie[10][10], V[10][10], colors[10][10];
    int32 nr, timp, t;
};

// Everything one read of a save file found.
struct SaveContents {
    bool has_flag = false;  // the first number could be read
    int32 flag = 0;         // 0: short form; anything else: board form
    bool board_complete = false;
    StoredBoard board{};
    bool history_complete = false;  // all 33 history numbers were there
    bool too_long = false;          // the numbers went on past max_read bytes
    History history{};
};

// Reads a save file front to back as the game reads it: the first number,
// the 327 board numbers when it is not 0, then the 33 history numbers; never
// past max_read bytes.
void read_save(std::FILE* stream, SaveContents& contents);

// The history as the last 33 numbers of a file whose board part is cut, when
// they are one exactly as the writer writes it (flags 0 or 1, each counter
// the number of its flags at 1): the board may be lost, the history need not.
bool read_tail_history(std::FILE* stream, History& h);

// Why a complete board part cannot be resumed, or nothing when it can.
std::optional<std::string> board_problem(const StoredBoard& stored);

// Restores the history invariant: each counter becomes the number of its
// flags that are 1, and a level whose ten flags are all 1 is cleared.
void repair_history(History& h);

// The save file's text for the game state in memory, board form or short
// form; returns its length (at most max_text).
std::size_t format_save(char (&text)[max_text], bool with_board);

}  // namespace save_format
