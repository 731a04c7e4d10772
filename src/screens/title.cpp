// The title screen: "Start joc" and "Instructiuni" on one line near the bottom.
#include "graphics/graphics.h"
#include "screens/screens.h"

namespace {

// Left of "Start joc" and the right margin of "Instructiuni".
int32 title_gap() {
    return (layout.maxx - layout.dsx - layout.dix) / 3;
}

}  // namespace

void interfata() {
    setcolor(YELLOW);
    settextstyle(SANS_SERIF_FONT, HORIZ_DIR, 8);
    layout.dsx = textwidth("Start joc");
    layout.dsy = textheight("Start joc");
    layout.dix = textwidth("Instructiuni");
    layout.diy = textheight("Instructiuni");
    const int32 gap = title_gap();
    outtextxy(gap, layout.maxy - 250, "Start joc");
    outtextxy(layout.maxx - layout.dix - gap, layout.maxy - 250, "Instructiuni");
}

std::array<TextButton, 2> title_buttons() {
    const int32 gap = title_gap();
    const int32 top = layout.maxy - 250;
    return {{
        {"Start joc", gap, top, gap + layout.dsx, top + layout.dsy, 8},
        {"Instructiuni", layout.maxx - layout.dix - gap, top, layout.maxx - gap, top + layout.diy, 8},
    }};
}
