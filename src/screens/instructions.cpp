// The instructions screen: six lines of rules and the "Înapoi" button.
#include "graphics/graphics.h"
#include "screens/screens.h"

void instructiuni() {
    layout.dsx = left_margin();
    // The box is 52 rows high whatever the label's height, its bottom as far
    // from the window's bottom as its left is from the window's left.
    settextstyle(SANS_SERIF_FONT, HORIZ_DIR, 6);
    layout.dix = layout.dsx + textwidth("\xCEnapoi");
    layout.dsy = layout.maxy - layout.dsx - 52;
    layout.diy = layout.dsy + 52;

    setcolor(YELLOW);
    settextstyle(SIMPLEX_FONT, HORIZ_DIR, 3);
    const int32 r = (layout.maxy - 172) / 5;
    const int32 indent = layout.maxx / 204;  // second line of a paragraph
    outtextxy(layout.dsx, r,
              "Scopul jocului este de a umple aceasta grila cu cifrele de la 1 la 9 respec-");
    outtextxy(indent, r + 40,
              "t\xE2nd anumite conditii, cu unele cifre dispuse de la \xEEnceput \xEEn grila.");
    outtextxy(layout.dsx, 2 * r + 40,
              "Regula jocului este simpla: fiecare r\xE2nd, coloana sau regiune de 9 patrate");
    outtextxy(indent, 2 * r + 80, "trebuie sa contina doar o data cifrele de la unu la noua.");
    outtextxy(layout.dsx, 3 * r + 80, "Apasati tasta 0 pentru a sterge cifra dorita.");
    outtextxy(layout.dsx, 4 * r + 80, "Apasati ESC pentru a \xEEnchide jocul.");

    settextstyle(SANS_SERIF_FONT, HORIZ_DIR, 6);
    outtextxy(layout.dsx, layout.dsy, "\xCEnapoi");
}

std::array<TextButton, 1> instructions_button() {
    return {{{"\xCEnapoi", layout.dsx, layout.dsy, layout.dix, layout.diy, 6}}};
}
