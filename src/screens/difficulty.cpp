// The difficulty screen: a heading, the three levels and "Înapoi".
#include "graphics/graphics.h"
#include "screens/screens.h"

int32 alegere_dificultate() {
    const char* heading = "Alegeti nivelul de dificultate:";
    setcolor(YELLOW);
    settextstyle(SIMPLEX_FONT, HORIZ_DIR, 4);
    const int32 top = layout.maxy * 60 / 764;
    outtextxy((layout.maxx - textwidth(heading)) / 2, top, heading);
    // Four equal gaps and three label heights fill the height below the
    // heading's bottom.
    layout.aux = (layout.maxy - textheight(heading) - top) / 4;
    layout.dsy = textheight(heading) + top;
    settextstyle(SANS_SERIF_FONT, HORIZ_DIR, 6);
    layout.aux = layout.aux - (textheight("UsorMediuGreu") * 3) / 4;
    layout.dsy = layout.dsy + layout.aux;
    layout.dsx = (layout.maxx - textwidth("Usor")) / 2;
    layout.dix = (layout.maxx - textwidth("Mediu")) / 2;
    layout.dscx = (layout.maxx - textwidth("Greu")) / 2;
    layout.diy = textheight("Usor") + layout.dsy + layout.aux;
    layout.dscy = textheight("Mediu") + layout.diy + layout.aux;
    outtextxy(layout.dsx, layout.dsy, "Usor");
    outtextxy(layout.dix, layout.diy, "Mediu");
    outtextxy(layout.dscx, layout.dscy, "Greu");
    layout.dax = left_margin();
    layout.day = layout.maxy - layout.dax - 52;
    outtextxy(layout.dax, layout.day, "\xCEnapoi");

    // All four in size 6, which stays set: the redraws change only the colour.
    const std::array<TextButton, 4> buttons{{
        label_button("Usor", layout.dsx, layout.dsy, 6),
        label_button("Mediu", layout.dix, layout.diy, 6),
        label_button("Greu", layout.dscx, layout.dscy, 6),
        label_button("\xCEnapoi", layout.dax, layout.day, 6),
    }};
    layout.v = button_loop(buttons, false);
    return layout.v;
}
