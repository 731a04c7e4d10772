// The instructions screen: six lines of rules and the "Înapoi" button.
#include "graphics/graphics.h"
#include "screens/back_button.h"
#include "screens/screens.h"

RulesLayout rules_layout(int32 maxx, int32 maxy) {
    RulesLayout s{};
    s.back = back_button(maxx, maxy);
    // The box is back_box_height rows high whatever the label's height, its
    // bottom as far from the window's bottom as its left is from the window's left.
    s.back.bottom = s.back.top + back_box_height;
    const int32 m = s.back.left;
    const int32 r = (maxy - 172) / 5;
    const int32 indent = maxx / 204;  // second line of a paragraph
    s.lines = {{
        {"Scopul jocului este de a umple aceasta grila cu cifrele de la 1 la 9 respec-", m, r},
        {"t\xE2nd anumite conditii, cu unele cifre dispuse de la \xEEnceput \xEEn grila.", indent, r + 40},
        {"Regula jocului este simpla: fiecare r\xE2nd, coloana sau regiune de 9 patrate", m, 2 * r + 40},
        {"trebuie sa contina doar o data cifrele de la unu la noua.", indent, 2 * r + 80},
        {"Apasati tasta 0 pentru a sterge cifra dorita.", m, 3 * r + 80},
        {"Apasati ESC pentru a \xEEnchide jocul.", m, 4 * r + 80},
    }};
    return s;
}

void instructiuni() {
    const RulesLayout s = rules_layout(layout.maxx, layout.maxy);
    setcolor(YELLOW);
    settextstyle(SIMPLEX_FONT, HORIZ_DIR, 3);
    for (const TextAt& line : s.lines) outtextxy(line.x, line.y, line.text);
    draw_button(s.back);
}

std::array<TextButton, 1> instructions_button() {
    return {rules_layout(layout.maxx, layout.maxy).back};
}
