// The game state: every value the screens share, grouped by topic. All of it
// has static storage and is zero at process start; nothing is allocated while
// the game runs. Boards are indexed row first: M[row][column], rows and
// columns 1-9, row 1 at the top.
#pragma once

#include <cstdint>

using int32 = std::int32_t;

// What board.colors holds for a cell, as the save file stores it: a digit
// given with the puzzle, or the player's cell. The numbers are those of the
// colours the board draws them in (yellow, white), which the file keeps.
inline constexpr int32 given_cell = 14;
inline constexpr int32 player_cell = 15;

// The board of the game in play.
struct Board {
    int32 M[11][11];      // 0 empty, 1-9 a digit; board_frame in rows/columns 0 and 10
    int32 copie[11][11];  // the puzzle as dealt: given digit, or 0 where the player fills
    int32 V[11][11];      // the solution
    int32 colors[10][10]; // given_cell or player_cell: where the cell's digit comes from
    int32 nr;             // cells whose content differs from V; 0 = solved
    int32 t;              // level: 1 easy, 2 medium, 3 hard
    int32 timp;           // seconds of play, summed over every stay on the board
    // This run has dealt a board or read the save file, so the quit sequence
    // has something of its own to store.
    bool dealt_or_read;
};

// The puzzle library, filled once at start-up: [puzzle 0-9][row 1-9][column 1-9].
struct Library {
    int32 usor[10][10][10], mediu[10][10][10], greu[10][10][10];
    int32 usorv[10][10][10], mediuv[10][10][10], greuv[10][10][10];
    int32 nru[10], nrm[10], nrg[10];  // empty-cell count of each puzzle
};

// Which puzzles of each level have been dealt since the level's last reset.
struct History {
    int32 u[10], m[10], g[10];  // flags: 1 dealt
    int32 vu, vm, vg;           // counters: how many flags are 1 (0-9)
};

// The player's name as the name entry left it: typed characters and a '!',
// zero to the end.
struct Player {
    char sir[82];
};

// The winner screen's play-time text.
struct TimeParts {
    char character[20];
};

// What the screens share through the game state: the drawing area every
// screen lays itself out for, the board screen's geometry and drawing values,
// and the pointer the button loops read. The menu screens keep their layouts
// in records of their own (screens.h).
struct Layout {
    int32 maxx, maxy;  // the drawing area, set at start-up and when the window's size changes
    int32 dsx, dsy;    // the board's top-left pixel, inside its border
    int32 dix, diy;    // right and bottom of the board's "Înapoi" box
    int32 dax, day;    // top-left of the board's "Înapoi"
    int32 l;           // side of a board cell
    int32 poly[8];     // the cursor's highlight quad
    int32 colorc;      // colour of the board digit being drawn
    int32 x, y;        // the pointer in the button loops; on the board, the origin of the digit drawn
    int32 i, j;        // column and row of the digit drawn: the cursor's cell, or the first drawing's loop
};

extern Board board;
extern Library library;
extern History history;
extern Player player;
extern TimeParts time_parts;
extern Layout layout;

// Puts every value back to zero, as at process start (tests).
void reset_game_state();

// The value of board.M in its frame (rows and columns 0 and 10, corners
// aside), where the cursor stops.
inline constexpr int32 board_frame = -1;
// Puts that frame around board.M; the start-up does it before anything reads
// the board.
void set_board_frame();
