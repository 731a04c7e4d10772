// The difficulty screen: a heading, the three levels and "Înapoi".
#include "graphics/graphics.h"
#include "screens/back_button.h"
#include "screens/screens.h"

LevelLayout level_layout(int32 maxx, int32 maxy) {
    LevelLayout s{};
    s.heading.text = "Alegeti nivelul de dificultate:";
    settextstyle(SIMPLEX_FONT, HORIZ_DIR, 4);
    const int32 top = maxy * 60 / 764;
    s.heading.x = (maxx - textwidth(s.heading.text)) / 2;
    s.heading.y = top;
    // Four equal gaps and three label heights fill the height below the
    // heading's bottom.
    int32 aux = (maxy - textheight(s.heading.text) - top) / 4;
    int32 y = textheight(s.heading.text) + top;
    settextstyle(SANS_SERIF_FONT, HORIZ_DIR, 6);
    aux = aux - (textheight("UsorMediuGreu") * 3) / 4;
    y = y + aux;
    const char* const names[3] = {"Usor", "Mediu", "Greu"};
    for (int k = 0; k < 3; ++k) {
        s.buttons[k] = label_button(names[k], (maxx - textwidth(names[k])) / 2, y, 6);
        y = textheight(names[k]) + y + aux;
    }
    s.buttons[3] = back_button(maxx, maxy);
    return s;
}

int32 alegere_dificultate() {
    int32 v = screen_resized;
    while (v == screen_resized) {
        const LevelLayout s = level_layout(layout.maxx, layout.maxy);
        setcolor(YELLOW);
        settextstyle(SIMPLEX_FONT, HORIZ_DIR, 4);
        outtextxy(s.heading.x, s.heading.y, s.heading.text);
        for (const TextButton& b : s.buttons) draw_button(b);
        // All four in size 6, which stays set: the redraws change only the colour.
        v = button_loop(s.buttons, false);
    }
    return v;
}
