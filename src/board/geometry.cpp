// The board screen's layout arithmetic, in int32 and in the order it is defined.
#include "board/geometry.h"

#include "screens/back_button.h"

BoardGeometry board_geometry(int32 maxx, int32 maxy, int32 back_width, int32 back_height) {
    BoardGeometry g{};
    const BackPlace back = back_place(maxx, maxy);
    g.dax = back.left;
    g.dix = g.dax + back_width;
    g.day = back.top;
    g.diy = g.day + back_height;
    // Equals (maxx - d) / 2, which centres the board across the window.
    g.dsx = (maxx - 2 * g.day + maxy + 20) / 2;
    g.dsy = maxy - g.day + 10;
    g.d = board_side(maxy, g.day);
    // Nine cells overrun d by 2 to 10 pixels: d = 700 gives l = 78, and 9 * 78 = 702.
    g.l = (g.d + 10) / 9;
    return g;
}

int32 board_side(int32 maxy, int32 day) {
    return 2 * day - maxy - 20;
}

TextOrigin digit_origin(int32 dsx, int32 dsy, int32 l, int32 two_width, int32 two_height,
                        int32 i, int32 j) {
    // Halving before whole cells are added lands on the same pixels as draw_digits, which steps by
    // l.
    return {(2 * dsx + l - two_width) / 2 + (i - 1) * l,
            (2 * dsy + l - two_height) / 2 + (j - 1) * l};
}
