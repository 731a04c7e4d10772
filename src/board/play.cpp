// The board screen: its first drawing, then the play loop until ESC, a win or "Înapoi".
#include "board/play.h"

#include <algorithm>
#include <limits>

#include "board/board.h"
#include "board/cursor.h"
#include "board/draw.h"
#include "board/nr_rules.h"
#include "board/quad.h"
#include "graphics/clock.h"
#include "graphics/graphics.h"
#include "screens/button.h"
#include "screens/window_size.h"

namespace {

// The cursor's quad, still in poly, in green with the cell's new content on it.
void paint_green_quad() {
    setcolor(GREEN);
    setfillstyle(SOLID_FILL, GREEN);
    fillpoly(4, layout.poly);
}

// The board screen drawn again whole on a cleared window (laid out for the
// window's new size), the cursor where it was; returns the board's side.
int32 draw_board_again() {
    const int32 i = layout.i, j = layout.j;
    const int32 d = draw_board();
    layout.i = i;
    layout.j = j;
    highlight(GREEN, d);
    return d;
}

}  // namespace

bool enter_digit(int32 n) {
    const int32 i = layout.i, j = layout.j;
    const CellChange change = enter_rule(n, board.M[j][i], board.copie[j][i], board.V[j][i]);
    if (!change.accepted) return false;
    board.nr += change.nr_change;
    board.M[j][i] = change.value;
    set_digit_style();
    set_digit_origin();
    layout.colorc = WHITE;
    paint_green_quad();
    scriere_cifre(GREEN, layout.colorc);
    return board.nr == 0;
}

void erase_digit(int32 d) {
    const int32 i = layout.i, j = layout.j;
    const CellChange change = erase_rule(board.M[j][i], board.copie[j][i], board.V[j][i]);
    if (!change.accepted) return;
    board.nr += change.nr_change;
    board.M[j][i] = change.value;
    cell_quad(layout.dsx, layout.dsy, layout.l, d, i, j, layout.poly);
    paint_green_quad();
}

int32 play_pass(int32 d) {
    if (kbhit() == 0) {
        const TextButton back{back_label, layout.dax, layout.day, layout.dix,
                              layout.diy, back_size, board_text};
        return button_pass({&back, 1}, true) == 1 ? 2 : -1;
    }
    const auto ch = static_cast<signed char>(getch());
    if (ch == key_code::esc) return 0;
    if (ch == '0') {
        erase_digit(d);
        return -1;
    }
    if (ch >= '1' && ch <= '9') return enter_digit(ch - '0') ? 1 : -1;
    if (ch == key_code::extended) {
        move_cursor(static_cast<signed char>(getch()), d);
    }
    delay(10);
    return -1;
}

// A stay adds its whole seconds, never a negative amount, and timp stops at
// the largest int32 rather than wrapping.
void leave_board(std::int64_t start) {
    constexpr std::int64_t most = std::numeric_limits<int32>::max();
    const std::int64_t end = game_clock::now_seconds();
    const std::int64_t stay = std::clamp<std::int64_t>(end - start, 0, most);
    board.timp = static_cast<int32>(std::min(std::int64_t{board.timp} + stay, most));
}

int32 joc() {
    int32 d = draw_board();
    start_cursor();
    const std::int64_t start = game_clock::now_seconds();
    int32 c = -1;
    while (c < 0) {
        if (window_resized()) d = draw_board_again();
        c = play_pass(d);
    }
    leave_board(start);
    return c;
}
