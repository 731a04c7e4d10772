// The winner screen: the greeting by name, the time the game took, "Înapoi".
#include "graphics/graphics.h"
#include "puzzles/save_file.h"
#include "screens/back_button.h"
#include "screens/screens.h"
#include "screens/time_text.h"

WinnerLayout winner_layout(int32 maxx, int32 maxy, const char* name, const char* time) {
    // Two rows of the greeting's font and one of the time's.
    settextstyle(SIMPLEX_FONT, HORIZ_DIR, 6);
    int32 aux = 2 * textheight("F");
    settextstyle(SANS_SERIF_FONT, HORIZ_DIR, 6);
    aux = aux + textheight("0");
    settextstyle(SIMPLEX_FONT, HORIZ_DIR, 6);

    WinnerLayout s{};
    s.felicitari = {"Felicitari,", (maxx - textwidth("Felicitari,")) / 2, (maxy - aux - 8) / 3};
    const int32 f = (maxy - aux - 15) / 3;
    s.name = {name, (maxx - textwidth(name)) / 2, f + textheight("Felicitari,") + 8};
    const int32 m = left_margin(maxx);
    s.terminat = {"Ai terminat in:", m, 2 * f + textheight(name) + 15};
    // The time's bottom lines up with the label's bottom.
    const int32 tx = textwidth("Ai terminat in:") + m + 5;
    int32 ty = 2 * f + textheight(name) + textheight("Ai terminat in:") + 15;
    settextstyle(SANS_SERIF_FONT, HORIZ_DIR, 6);
    ty = ty - textheight("0");
    s.time = {time, tx, ty};
    s.back = back_button(maxx, maxy);
    return s;
}

void draw_winner() {
    build_time_text(board.timp, time_parts);
    const WinnerLayout s = winner_layout(layout.maxx, layout.maxy, player.sir, time_parts.character);
    setcolor(YELLOW);
    settextstyle(SIMPLEX_FONT, HORIZ_DIR, 6);
    outtextxy(s.felicitari.x, s.felicitari.y, s.felicitari.text);
    outtextxy(s.name.x, s.name.y, s.name.text);
    outtextxy(s.terminat.x, s.terminat.y, s.terminat.text);
    settextstyle(SANS_SERIF_FONT, HORIZ_DIR, 6);
    outtextxy(s.time.x, s.time.y, s.time.text);
    draw_button(s.back);
}

void castigator() {
    cleardevice();
    draw_winner();
    // The finished game can no longer be resumed; the history stays.
    scriere_salvare(false);
}

std::array<TextButton, 1> winner_button() {
    return {back_button(layout.maxx, layout.maxy)};
}
