// The game-choice screen: "Joc nou", "Joc anterior" or back to the title.
#include "graphics/graphics.h"
#include "screens/back_button.h"
#include "screens/screens.h"

GameChoiceLayout game_choice_layout(int32 maxx, int32 maxy) {
    settextstyle(SANS_SERIF_FONT, HORIZ_DIR, 8);
    // One third of the height left free by the two labels; the second label
    // stands at two thirds, without the first label's height added.
    const int32 aux = (maxy - 2 * textheight("Joc nouJoc anterior")) / 3;
    const int32 nou_x = (maxx - textwidth("Joc nou")) / 2;
    const int32 anterior_x = (maxx - textwidth("Joc anterior")) / 2;
    // Each box in its own label's style; the loop sets the button's style
    // before every redraw, so what the measuring leaves set does not matter.
    return {label_button("Joc nou", nou_x, aux, 8), label_button("Joc anterior", anterior_x, aux + aux, 8),
            back_button(maxx, maxy)};
}

int32 alegere_joc() {
    int32 v = screen_resized;
    while (v == screen_resized) {
        const GameChoiceLayout s = game_choice_layout(layout.maxx, layout.maxy);
        setcolor(YELLOW);
        draw_button(s.joc_nou);
        draw_button(s.joc_anterior);
        draw_button(s.back);
        const std::array<TextButton, 3> buttons{s.joc_nou, s.joc_anterior, s.back};
        v = button_loop(buttons, true);
    }
    return v;
}
