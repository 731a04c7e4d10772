// The cursor's highlight and its movement with the arrow keys.
#include "board/cursor.h"

#include "board/board.h"
#include "board/draw.h"
#include "board/quad.h"
#include "graphics/graphics.h"

namespace {

// Paints the quad already in poly and redraws the cell's digit on it. The
// digit style is set before measuring: the back button may have left its own.
void paint_cell(int32 colour) {
    const int32 cell = board.M[layout.j][layout.i];
    if (cell != 0) {
        set_digit_style();
        set_digit_origin();
        layout.colorc = digit_colour(layout.i, layout.j);
    }
    setcolor(colour);
    setfillstyle(SOLID_FILL, colour);
    fillpoly(4, layout.poly);
    if (cell != 0) scriere_cifre(colour, layout.colorc);
}

}  // namespace

void highlight(int32 colour, int32 d) {
    cell_quad(layout.dsx, layout.dsy, layout.l, d, layout.i, layout.j, layout.poly);
    paint_cell(colour);
}

void start_cursor() {
    layout.i = 5;
    layout.j = 5;
    paint_cell(GREEN);
}

void move_cursor(int32 code, int32 d) {
    int32 di = 0, dj = 0;
    switch (code) {
        case key_code::up: dj = -1; break;
        case key_code::left: di = -1; break;
        case key_code::right: di = +1; break;
        case key_code::down: dj = +1; break;
        default: return;
    }
    if (board.M[layout.j + dj][layout.i + di] == board_frame) return;
    highlight(BLACK, d);
    layout.i += di;
    layout.j += dj;
    highlight(GREEN, d);
}
