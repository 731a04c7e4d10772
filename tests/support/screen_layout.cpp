// The screens' layouts, measured with the graphics layer's faces (see screen_layout.h).
#include "support/screen_layout.h"

#include "board/geometry.h"
#include "graphics/graphics.h"

namespace screen_layout {

namespace {

const char* const inapoi = "\xCEnapoi";

// The box of `text` drawn at (x, y) in the current style.
Box text_box(int x, int y, const char* text) { return {x, y, textwidth(text), textheight(text)}; }

}  // namespace

int margin(int maxx) { return maxx * 40 / 1020; }

Box back_button(int maxx, int maxy) {
    settextstyle(SANS_SERIF_FONT, HORIZ_DIR, 6);
    const int m = margin(maxx);
    return text_box(m, maxy - m - 52, inapoi);
}

// Both labels on one line 250 pixels above the bottom, the free width split
// in three equal gaps.
Title title(int maxx, int maxy) {
    settextstyle(SANS_SERIF_FONT, HORIZ_DIR, 8);
    const int start_w = textwidth("Start joc"), instr_w = textwidth("Instructiuni");
    const int gap = (maxx - start_w - instr_w) / 3;
    return {text_box(gap, maxy - 250, "Start joc"), text_box(maxx - instr_w - gap, maxy - 250, "Instructiuni")};
}

// Two paragraphs of two lines, the second line of each from a small indent,
// and two lines of keys, in five equal rows.
Rules rules(int maxx, int maxy) {
    settextstyle(SIMPLEX_FONT, HORIZ_DIR, 3);
    const int r = (maxy - 172) / 5, m = margin(maxx), indent = maxx / 204;
    Rules s{};
    s.lines = {
        text_box(m, r, "Scopul jocului este de a umple aceasta grila cu cifrele de la 1 la 9 respec-"),
        text_box(indent, r + 40, "t\xE2nd anumite conditii, cu unele cifre dispuse de la \xEEnceput \xEEn grila."),
        text_box(m, 2 * r + 40, "Regula jocului este simpla: fiecare r\xE2nd, coloana sau regiune de 9 patrate"),
        text_box(indent, 2 * r + 80, "trebuie sa contina doar o data cifrele de la unu la noua."),
        text_box(m, 3 * r + 80, "Apasati tasta 0 pentru a sterge cifra dorita."),
        text_box(m, 4 * r + 80, "Apasati ESC pentru a \xEEnchide jocul."),
    };
    s.back = back_button(maxx, maxy);
    return s;
}

// Both labels centred, at one and two thirds of the height they leave free
// (the second without the first's height added).
Choice choice(int maxx, int maxy) {
    settextstyle(SANS_SERIF_FONT, HORIZ_DIR, 8);
    const int aux = (maxy - 2 * textheight("Joc nouJoc anterior")) / 3;
    Choice s{};
    s.joc_nou = text_box((maxx - textwidth("Joc nou")) / 2, aux, "Joc nou");
    s.joc_anterior = text_box((maxx - textwidth("Joc anterior")) / 2, 2 * aux, "Joc anterior");
    s.back = back_button(maxx, maxy);
    return s;
}

// The heading near the top; below it four equal gaps and the three labels.
Levels levels(int maxx, int maxy) {
    const char* const heading = "Alegeti nivelul de dificultate:";
    settextstyle(SIMPLEX_FONT, HORIZ_DIR, 4);
    const int top = maxy * 60 / 764;
    Levels s{};
    s.heading = text_box((maxx - textwidth(heading)) / 2, top, heading);
    int aux = (maxy - textheight(heading) - top) / 4;
    int y = textheight(heading) + top;
    settextstyle(SANS_SERIF_FONT, HORIZ_DIR, 6);
    aux = aux - (textheight("UsorMediuGreu") * 3) / 4;
    y = y + aux;
    const char* const names[3] = {"Usor", "Mediu", "Greu"};
    for (int k = 0; k < 3; ++k) {
        s.level[k] = text_box((maxx - textwidth(names[k])) / 2, y, names[k]);
        y = textheight(names[k]) + y + aux;
    }
    s.back = back_button(maxx, maxy);
    return s;
}

Board board(int maxx, int maxy) {
    const Box back = back_button(maxx, maxy);
    const BoardGeometry g = board_geometry(maxx, maxy, back.w, back.h);
    return {g.dsx, g.dsy, g.d, g.l, back};
}

// Three equal rows under two of the greeting's font and one of the time's;
// the time's bottom lines up with its label's.
Winner winner(int maxx, int maxy, const std::string& name, const std::string& time) {
    settextstyle(SIMPLEX_FONT, HORIZ_DIR, 6);
    int aux = 2 * textheight("F");
    settextstyle(SANS_SERIF_FONT, HORIZ_DIR, 6);
    aux = aux + textheight("0");
    const int f = (maxy - aux - 15) / 3, m = margin(maxx);
    settextstyle(SIMPLEX_FONT, HORIZ_DIR, 6);
    Winner s{};
    s.felicitari = text_box((maxx - textwidth("Felicitari,")) / 2, (maxy - aux - 8) / 3, "Felicitari,");
    s.name = text_box((maxx - textwidth(name.c_str())) / 2, f + textheight("Felicitari,") + 8, name.c_str());
    s.terminat = text_box(m, 2 * f + textheight("F") + 15, "Ai terminat in:");
    const int tx = textwidth("Ai terminat in:") + m + 5;
    int ty = 2 * f + textheight("F") + textheight("Ai terminat in:") + 15;
    settextstyle(SANS_SERIF_FONT, HORIZ_DIR, 6);
    ty = ty - textheight("0");
    s.time = text_box(tx, ty, time.c_str());
    s.back = back_button(maxx, maxy);
    return s;
}

}  // namespace screen_layout
