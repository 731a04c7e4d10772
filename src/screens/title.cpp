// The title screen: "Start joc" and "Instructiuni" on one line near the bottom.
#include "graphics/graphics.h"
#include "screens/screens.h"

TitleLayout title_layout(int32 maxx, int32 maxy) {
    settextstyle(SANS_SERIF_FONT, HORIZ_DIR, 8);
    const int32 start_w = textwidth("Start joc");
    const int32 instr_w = textwidth("Instructiuni");
    // Integer division can leave one or two spare columns, which fall in the middle gap: widths
    // 400 and 500 in 1900 give gaps of 333, 334 and 333.
    const int32 gap = (maxx - start_w - instr_w) / 3;
    const int32 top = maxy - 250;
    return {label_button("Start joc", gap, top, 8), label_button("Instructiuni", maxx - instr_w - gap, top, 8)};
}

void interfata() {
    const TitleLayout t = title_layout(layout.maxx, layout.maxy);
    setcolor(YELLOW);
    draw_button(t.start_joc);
    draw_button(t.instructiuni);
}

std::array<TextButton, 2> title_buttons() {
    const TitleLayout t = title_layout(layout.maxx, layout.maxy);
    // This order sets the numbers title() switches on: 1 for the game choice, 2 for the rules.
    return {t.start_joc, t.instructiuni};
}
