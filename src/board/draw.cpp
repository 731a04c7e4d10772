// The board screen's drawing: the first pass (back button, lines, border,
// digits), one cell's digit, and texts that keep the lines under them whole.
#include "board/draw.h"

#include <algorithm>
#include <cstdint>
#include <initializer_list>

#include "board/board.h"
#include "board/geometry.h"
#include "board/quad.h"
#include "graphics/graphics.h"

namespace {

// The back button, drawn yellow, and the board's place; returns the side d.
int32 lay_out_screen() {
    setcolor(YELLOW);
    settextstyle(SANS_SERIF_FONT, HORIZ_DIR, back_size);
    const BoardGeometry g =
        board_geometry(layout.maxx, layout.maxy, textwidth(back_label), textheight(back_label));
    layout.dax = g.dax;
    layout.dix = g.dix;
    layout.day = g.day;
    layout.diy = g.diy;
    outtextxy(layout.dax, layout.day, back_label);
    layout.dsx = g.dsx;
    layout.dsy = g.dsy;
    layout.l = g.l;
    return g.d;
}

// A closed box of logical pixels: left..right, top..bottom.
struct Area {
    int32 left, top, right, bottom;
};
constexpr Area everywhere{INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX};

// The part of a straight line that lies in `area` (all of it, ends as given,
// for `everywhere`).
void line_in(const Area& a, int32 x1, int32 y1, int32 x2, int32 y2) {
    if (std::max(x1, x2) < a.left || std::min(x1, x2) > a.right || std::max(y1, y2) < a.top ||
        std::min(y1, y2) > a.bottom) {
        return;
    }
    line(std::clamp(x1, a.left, a.right), std::clamp(y1, a.top, a.bottom),
         std::clamp(x2, a.left, a.right), std::clamp(y2, a.top, a.bottom));
}

// Lines 7 pixels wide at cell boundaries k, drawn as offsets r - 3 for every k.
void draw_bands(const Area& a, int32 d, std::initializer_list<int32> ks) {
    const int32 dsx = layout.dsx, dsy = layout.dsy, l = layout.l;
    for (int32 r = 0; r <= 6; ++r) {
        for (int32 k : ks) {
            line_in(a, dsx + k * l + r - 3, dsy, dsx + k * l + r - 3, dsy + d);
            line_in(a, dsx, dsy + k * l + r - 3, dsx + d, dsy + k * l + r - 3);
        }
    }
}

// 11 pixels on every side; the top and bottom strokes also cover the corners.
void draw_border(const Area& a, int32 d) {
    const int32 dsx = layout.dsx, dsy = layout.dsy;
    for (int32 r = 20; r <= 30; ++r) {
        line_in(a, dsx - 10, dsy + 20 - r, dsx + d + 10, dsy + 20 - r);
        line_in(a, dsx + 20 - r, dsy, dsx + 20 - r, dsy + d);
        line_in(a, dsx - 10, dsy + d + r - 20, dsx + d + 10, dsy + d + r - 20);
        line_in(a, dsx + d + r - 20, dsy + d, dsx + d + r - 20, dsy);
    }
}

// The grid lines, then the block lines over them, then the border: where
// they lie in `area`.
void draw_lines(const Area& a, int32 d) {
    setcolor(grid_colour);
    draw_bands(a, d, {1, 2, 4, 5, 7, 8});
    setcolor(block_colour);
    draw_bands(a, d, {3, 6});
    draw_border(a, d);
}

// layout.x, layout.y = the digit origin of cell (layout.i, layout.j), for a
// "2" of two_width x two_height in the digit style.
void put_digit_origin(int32 two_width, int32 two_height) {
    const TextOrigin o =
        digit_origin(layout.dsx, layout.dsy, layout.l, two_width, two_height, layout.i, layout.j);
    layout.x = o.x;
    layout.y = o.y;
}

void draw_digits() {
    set_digit_style();
    const int32 w = textwidth("2");
    const int32 h = textheight("2");
    for (layout.j = 1; layout.j <= 9; ++layout.j) {
        for (layout.i = 1; layout.i <= 9; ++layout.i) {
            put_digit_origin(w, h);
            layout.colorc = digit_colour(layout.i, layout.j);
            scriere_cifre(BLACK, layout.colorc);
        }
    }
}

}  // namespace

int32 draw_board() {
    const int32 d = lay_out_screen();
    draw_lines(everywhere, d);
    cell_quad(layout.dsx, layout.dsy, layout.l, d, 5, 5, layout.poly);
    draw_digits();
    return d;
}

void set_digit_style() {
    settextstyle(SANS_SERIF_FONT, HORIZ_DIR, digit_size);
}

int32 digit_colour(int32 i, int32 j) { return board.colors[j][i] == given_cell ? YELLOW : WHITE; }

void set_digit_origin() {
    put_digit_origin(textwidth("2"), textheight("2"));
}

void board_text(int32 x, int32 y, const char* text) {
    outtextxy(x, y, text);
    const Area box{x, y, x + textwidth(text) - 1, y + textheight(text) - 1};
    draw_lines(box, board_side(layout.maxy, layout.day));
}

void scriere_cifre(int32 colorp, int32 colorc) {
    setcolor(colorc);
    setbkcolor(colorp);
    const int32 cell = board.M[layout.j][layout.i];
    if (cell >= 1 && cell <= 9) {
        const char text[2] = {static_cast<char>('0' + cell), '\0'};
        board_text(layout.x, layout.y, text);
    }
    setbkcolor(BLACK);
}
