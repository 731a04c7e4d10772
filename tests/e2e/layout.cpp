// The game's layouts as the end-to-end tests look at them (see layout.h).
#include "layout.h"

#include <algorithm>

#include "support/screen_layout.h"

namespace e2e {

// Nothing is cached: each call works its box out again from the current maxx and maxy.
Box Layout::start_joc() const { return screen_layout::title(maxx, maxy).start_joc; }
Box Layout::instructiuni() const { return screen_layout::title(maxx, maxy).instructiuni; }
Box Layout::joc_nou() const { return screen_layout::choice(maxx, maxy).joc_nou; }
Box Layout::joc_anterior() const { return screen_layout::choice(maxx, maxy).joc_anterior; }
Box Layout::heading() const { return screen_layout::levels(maxx, maxy).heading; }

Box Layout::level(int level) const {
    // Levels count from 1 and the array from 0; any level other than 1 or 2 gives the third box.
    return screen_layout::levels(maxx, maxy).level[level == 1 ? 0 : level == 2 ? 1 : 2];
}

Box Layout::back() const { return screen_layout::back_button(maxx, maxy); }

Box Layout::cell(int i, int j) const {
    const screen_layout::Board b = screen_layout::board(maxx, maxy);
    // Columns and rows count from 1, and each side is drawn in 4 pixels from the grid lines. With
    // dsx 100 and l 50, column 2 runs from 154 to 196.
    int left = b.dsx + (i - 1) * b.l + 4, top = b.dsy + (j - 1) * b.l + 4;
    int right = b.dsx + i * b.l - 4, bottom = b.dsy + j * b.l - 4;
    // The outer cells reach closer to the board's edge: column 1 starts at dsx + 1, and column 9
    // ends at dsx + d - 1, taken from d and not from 9 * l.
    if (i == 1) left -= 3;
    else if (i == 9) right = b.dsx + b.d - 1;
    if (j == 1) top -= 3;
    else if (j == 9) bottom = b.dsy + b.d - 1;
    // Both edges belong to the cell, hence the + 1: 154 to 196 is 43 pixels wide.
    return {left, top, right - left + 1, bottom - top + 1};
}

Box Layout::board_frame() const {
    const screen_layout::Board b = screen_layout::board(maxx, maxy);
    // Ten pixels more on each side, both end pixels counted: with d 450 the frame is 471 wide,
    // from dsx - 10 to dsx + d + 10.
    return {b.dsx - 10, b.dsy - 10, b.d + 21, b.d + 21};
}

Box Layout::felicitari() const { return screen_layout::winner(maxx, maxy, "", "").felicitari; }
Box Layout::winner_name(const std::string& name) const { return screen_layout::winner(maxx, maxy, name, "").name; }
Box Layout::terminat() const { return screen_layout::winner(maxx, maxy, "", "").terminat; }
Box Layout::time_text(const std::string& time) const { return screen_layout::winner(maxx, maxy, "", time).time; }

std::vector<Box> Layout::title_screen() const { return {start_joc(), instructiuni()}; }

std::vector<Box> Layout::instructions_screen() const {
    // Each rule line from its start to the screen's right edge.
    const screen_layout::Rules rules = screen_layout::rules(maxx, maxy);
    std::vector<Box> boxes;
    for (const Box& line : rules.lines) boxes.push_back({line.x, line.y, maxx - line.x, line.h});
    boxes.push_back(rules.back);
    return boxes;
}

std::vector<Box> Layout::choice_screen() const { return {joc_nou(), joc_anterior(), back()}; }

std::vector<Box> Layout::difficulty_screen() const { return {heading(), level(1), level(2), level(3), back()}; }

std::vector<Box> Layout::winner_screen(const std::string& name) const {
    Box time = time_text("00:00:00");
    // The last digit is not known beforehand and digits may differ in width, so the box takes the
    // widest of the ten texts; only w grows, while x, y and h stay those of "00:00:00".
    for (char s = '0'; s <= '9'; ++s) time.w = std::max(time.w, time_text(std::string("00:00:0") + s).w);
    return {felicitari(), winner_name(name), terminat(), time, back()};
}

}  // namespace e2e
