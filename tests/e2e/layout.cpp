// The game's layouts, measured with its text metrics (see layout.h).
#include "layout.h"

#include <algorithm>

#include "graphics/graphics.h"

namespace e2e {

namespace {

Box text_box(int x, int y, const char* text) { return {x, y, textwidth(text), textheight(text)}; }

int margin(int maxx) { return maxx * 40 / 1020; }

struct Board {
    int dsx, dsy, d, l;
};

Board board_of(int maxx, int maxy) {
    const int dax = maxx * 40 / 1020;
    const int day = maxy - dax - 52;
    const int dsx = (maxx - 2 * day + maxy + 20) / 2;
    const int dsy = maxy - day + 10;
    const int d = 2 * day - maxy - 20;
    return {dsx, dsy, d, (d + 10) / 9};
}

}  // namespace

Box Layout::start_joc() const {
    settextstyle(SANS_SERIF_FONT, HORIZ_DIR, 8);
    const int dsx = textwidth("Start joc"), dix = textwidth("Instructiuni");
    const int gap = (maxx - dsx - dix) / 3;
    return text_box(gap, maxy - 250, "Start joc");
}

Box Layout::instructiuni() const {
    settextstyle(SANS_SERIF_FONT, HORIZ_DIR, 8);
    const int dsx = textwidth("Start joc"), dix = textwidth("Instructiuni");
    const int gap = (maxx - dsx - dix) / 3;
    return text_box(maxx - dix - gap, maxy - 250, "Instructiuni");
}

Box Layout::joc_nou() const {
    settextstyle(SANS_SERIF_FONT, HORIZ_DIR, 8);
    const int aux = (maxy - 2 * textheight("Joc nouJoc anterior")) / 3;
    return text_box((maxx - textwidth("Joc nou")) / 2, aux, "Joc nou");
}

Box Layout::joc_anterior() const {
    settextstyle(SANS_SERIF_FONT, HORIZ_DIR, 8);
    const int aux = (maxy - 2 * textheight("Joc nouJoc anterior")) / 3;
    return text_box((maxx - textwidth("Joc anterior")) / 2, 2 * aux, "Joc anterior");
}

Box Layout::heading() const {
    settextstyle(SIMPLEX_FONT, HORIZ_DIR, 4);
    const char* heading = "Alegeti nivelul de dificultate:";
    return text_box((maxx - textwidth(heading)) / 2, maxy * 60 / 764, heading);
}

Box Layout::level(int level) const {
    settextstyle(SIMPLEX_FONT, HORIZ_DIR, 4);
    const char* heading = "Alegeti nivelul de dificultate:";
    const int top = maxy * 60 / 764;
    int aux = (maxy - textheight(heading) - top) / 4;
    int dsy = textheight(heading) + top;
    settextstyle(SANS_SERIF_FONT, HORIZ_DIR, 6);
    aux = aux - (textheight("UsorMediuGreu") * 3) / 4;
    dsy = dsy + aux;
    const int diy = textheight("Usor") + dsy + aux;
    const int dscy = textheight("Mediu") + diy + aux;
    switch (level) {
    case 1: return text_box((maxx - textwidth("Usor")) / 2, dsy, "Usor");
    case 2: return text_box((maxx - textwidth("Mediu")) / 2, diy, "Mediu");
    default: return text_box((maxx - textwidth("Greu")) / 2, dscy, "Greu");
    }
}

Box Layout::back() const {
    settextstyle(SANS_SERIF_FONT, HORIZ_DIR, 6);
    const int m = margin(maxx);
    return text_box(m, maxy - m - 52, inapoi);
}

Box Layout::cell(int i, int j) const {
    const Board b = board_of(maxx, maxy);
    int left = b.dsx + (i - 1) * b.l + 4, top = b.dsy + (j - 1) * b.l + 4;
    int right = b.dsx + i * b.l - 4, bottom = b.dsy + j * b.l - 4;
    if (i == 1) left -= 3;
    else if (i == 9) right = b.dsx + b.d - 1;
    if (j == 1) top -= 3;
    else if (j == 9) bottom = b.dsy + b.d - 1;
    return {left, top, right - left + 1, bottom - top + 1};
}

Box Layout::board_frame() const {
    const Board b = board_of(maxx, maxy);
    return {b.dsx - 10, b.dsy - 10, b.d + 21, b.d + 21};
}

namespace {

// The winner screen's rows: aux and F as the screen works them out.
struct WinnerRows {
    int aux, f;
};

WinnerRows winner_rows(int maxy) {
    settextstyle(SIMPLEX_FONT, HORIZ_DIR, 6);
    int aux = 2 * textheight("F");
    settextstyle(SANS_SERIF_FONT, HORIZ_DIR, 6);
    aux = aux + textheight("0");
    return {aux, (maxy - aux - 15) / 3};
}

}  // namespace

Box Layout::felicitari() const {
    const WinnerRows rows = winner_rows(maxy);
    settextstyle(SIMPLEX_FONT, HORIZ_DIR, 6);
    return text_box((maxx - textwidth("Felicitari,")) / 2, (maxy - rows.aux - 8) / 3, "Felicitari,");
}

Box Layout::winner_name(const std::string& name) const {
    const WinnerRows rows = winner_rows(maxy);
    settextstyle(SIMPLEX_FONT, HORIZ_DIR, 6);
    return text_box((maxx - textwidth(name.c_str())) / 2, rows.f + textheight("Felicitari,") + 8, name.c_str());
}

Box Layout::terminat() const {
    const WinnerRows rows = winner_rows(maxy);
    settextstyle(SIMPLEX_FONT, HORIZ_DIR, 6);
    return text_box(margin(maxx), 2 * rows.f + textheight("F") + 15, "Ai terminat in:");
}

Box Layout::time_text(const std::string& time) const {
    const WinnerRows rows = winner_rows(maxy);
    settextstyle(SIMPLEX_FONT, HORIZ_DIR, 6);
    const int tx = textwidth("Ai terminat in:") + margin(maxx) + 5;
    int ty = 2 * rows.f + textheight("F") + textheight("Ai terminat in:") + 15;
    settextstyle(SANS_SERIF_FONT, HORIZ_DIR, 6);
    ty = ty - textheight("0");
    return text_box(tx, ty, time.c_str());
}

std::vector<Box> Layout::title_screen() const { return {start_joc(), instructiuni()}; }

std::vector<Box> Layout::instructions_screen() const {
    // The six rule lines stand one above the other from the margin or the
    // continuation indent to the screen's right edge.
    settextstyle(SIMPLEX_FONT, HORIZ_DIR, 3);
    const int r = (maxy - 172) / 5, h = textheight("S"), m = margin(maxx), indent = maxx / 204;
    std::vector<Box> boxes;
    const int lines[6][2] = {{m, r},          {indent, r + 40},     {m, 2 * r + 40},
                             {indent, 2 * r + 80}, {m, 3 * r + 80}, {m, 4 * r + 80}};
    for (const auto& line : lines) boxes.push_back({line[0], line[1], maxx - line[0], h});
    boxes.push_back(back());
    return boxes;
}

std::vector<Box> Layout::choice_screen() const { return {joc_nou(), joc_anterior(), back()}; }

std::vector<Box> Layout::difficulty_screen() const { return {heading(), level(1), level(2), level(3), back()}; }

std::vector<Box> Layout::winner_screen(const std::string& name) const {
    Box time = time_text("00:00:00");
    for (char s = '0'; s <= '9'; ++s) time.w = std::max(time.w, time_text(std::string("00:00:0") + s).w);
    return {felicitari(), winner_name(name), terminat(), time, back()};
}

}  // namespace e2e
