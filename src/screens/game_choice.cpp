// The game-choice screen: "Joc nou", "Joc anterior" or back to the title.
#include "graphics/graphics.h"
#include "screens/screens.h"

int32 alegere_joc() {
    setcolor(YELLOW);
    settextstyle(SANS_SERIF_FONT, HORIZ_DIR, 8);
    layout.dsx = (layout.maxx - textwidth("Joc nou")) / 2;
    // One third of the height left free by the two labels; the second label
    // stands at two thirds, without the first label's height added.
    layout.aux = (layout.maxy - 2 * textheight("Joc nouJoc anterior")) / 3;
    layout.dsy = layout.aux;
    layout.dix = (layout.maxx - textwidth("Joc anterior")) / 2;
    layout.diy = layout.aux + layout.dsy;
    layout.dax = left_margin();
    layout.day = layout.maxy - layout.dax - 52;
    outtextxy(layout.dsx, layout.dsy, "Joc nou");
    outtextxy(layout.dix, layout.diy, "Joc anterior");
    settextstyle(SANS_SERIF_FONT, HORIZ_DIR, 6);
    outtextxy(layout.dax, layout.day, "\xCEnapoi");
    settextstyle(SANS_SERIF_FONT, HORIZ_DIR, 8);

    // Each box in its own label's style; the loop sets the button's style
    // before every redraw, so what the measuring leaves set does not matter.
    const std::array<TextButton, 3> buttons{{
        label_button("Joc nou", layout.dsx, layout.dsy, 8),
        label_button("Joc anterior", layout.dix, layout.diy, 8),
        label_button("\xCEnapoi", layout.dax, layout.day, 6),
    }};
    layout.v = button_loop(buttons, true);
    return layout.v;
}
