// Where the board screen puts things: the back button, the board, the digits.
#pragma once

#include "state/state.h"

// The back button's box and the board's place, as the board screen lays them out.
struct BoardGeometry {
    int32 dax, day;  // top-left of "Înapoi"
    int32 dix, diy;  // right and bottom of its hit box
    int32 dsx, dsy;  // top-left pixel of the board, inside the border
    int32 d;         // side of the board
    int32 l;         // side of one cell
};

// Lays the screen out for a maxx x maxy window, given the size of "Înapoi"
// in its button style. Every division truncates, after the products before it.
BoardGeometry board_geometry(int32 maxx, int32 maxy, int32 back_width, int32 back_height);

// The board's side d, from the back button's top row (the border's last).
int32 board_side(int32 maxy, int32 day);

struct TextOrigin {
    int32 x, y;
};

// Top-left point of the digit of cell (i, j): the point that centres a "2"
// (two_width x two_height in the digit style) in its cell.
TextOrigin digit_origin(int32 dsx, int32 dsy, int32 l, int32 two_width, int32 two_height,
                        int32 i, int32 j);
