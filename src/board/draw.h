// The board screen's first drawing pass, the drawing of one cell's digit, and
// its text drawing, which keeps the lines whole.
#pragma once

#include "screens/back_button.h"
#include "state/state.h"

inline constexpr int32 digit_size = 5;                  // SANS_SERIF_FONT size of the digits
inline constexpr int32 grid_colour = 15041331;          // 0xE58333: r 51, g 131, b 229
inline constexpr int32 block_colour = 6669164;          // 0x65C36C: r 108, g 195, b 101

// Draws the back button and the board with its lines, border and digits on a
// cleared window, fills the layout's geometry and leaves poly on cell (5, 5).
// Returns the board's side d, which the cursor needs for the edge cells.
int32 draw_board();

// outtextxy for the board screen. On some screen shapes a text's box
// reaches onto a line or the border (a digit box taller than its cell's
// inside, "Înapoi" on the border's last row); the parts of the lines inside
// the box are drawn again right after it, so the board stays whole. Where
// the box touches no line, nothing more is drawn.
void board_text(int32 x, int32 y, const char* text);

void set_digit_style();
// The colour of the digit of cell (i, j): yellow where board.colors says it
// was given, white for the player's.
int32 digit_colour(int32 i, int32 j);
// layout.x, layout.y = the digit origin of cell (layout.i, layout.j),
// measured in the text style currently set.
void set_digit_origin();
