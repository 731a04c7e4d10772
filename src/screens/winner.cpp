// The winner screen: the greeting by name, the time the game took, "Înapoi".
#include "graphics/graphics.h"
#include "puzzles/save_file.h"
#include "screens/screens.h"
#include "screens/time_text.h"

void castigator() {
    cleardevice();
    setcolor(YELLOW);
    // Two rows of the greeting's font and one of the time's.
    settextstyle(SIMPLEX_FONT, HORIZ_DIR, 6);
    layout.aux = 2 * textheight("F");
    settextstyle(SANS_SERIF_FONT, HORIZ_DIR, 6);
    layout.aux = layout.aux + textheight("0");
    settextstyle(SIMPLEX_FONT, HORIZ_DIR, 6);

    outtextxy((layout.maxx - textwidth("Felicitari,")) / 2, (layout.maxy - layout.aux - 8) / 3,
              "Felicitari,");
    const int32 f = (layout.maxy - layout.aux - 15) / 3;
    outtextxy((layout.maxx - textwidth(player.sir)) / 2, f + textheight("Felicitari,") + 8,
              player.sir);

    build_time_text(board.timp, time_parts);

    const int32 m = left_margin();
    outtextxy(m, 2 * f + textheight(player.sir) + 15, "Ai terminat in:");
    // The time's bottom lines up with the label's bottom.
    const int32 tx = textwidth("Ai terminat in:") + m + 5;
    int32 ty = 2 * f + textheight(player.sir) + textheight("Ai terminat in:") + 15;
    settextstyle(SANS_SERIF_FONT, HORIZ_DIR, 6);
    ty = ty - textheight("0");
    outtextxy(tx, ty, time_parts.character);
    outtextxy(m, layout.maxy - m - 52, "\xCEnapoi");

    // The finished game can no longer be resumed; the history stays.
    scriere_salvare(false);
}

std::array<TextButton, 1> winner_button() {
    layout.dax = left_margin();
    layout.day = layout.maxy - layout.dax - 52;
    return {{label_button("\xCEnapoi", layout.dax, layout.day, 6)}};
}
