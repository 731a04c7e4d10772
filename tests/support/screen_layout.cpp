// The screens' layouts, from the game's own layout functions (see screen_layout.h).
#include "support/screen_layout.h"

#include <mutex>

#include "board/geometry.h"
#include "graphics/graphics.h"
#include "screens/back_button.h"
#include "screens/screens.h"

namespace screen_layout {

namespace {

// The layouts measure texts in the graphics layer's one current style, which
// tests that play several games at once would otherwise change under each
// other from their threads: one at a time.
std::mutex measuring;

// The box of `text` drawn at (x, y) in the current style.
Box text_box(int x, int y, const char* text) { return {x, y, textwidth(text), textheight(text)}; }
Box text_box(const TextAt& t) { return text_box(t.x, t.y, t.text); }

// A button's label box (its hit box, less the closing row and column).
Box label_box(const TextButton& b) { return {b.left, b.top, b.right - b.left, b.bottom - b.top}; }

// "Inapoi", for the layouts that hold the lock already.
Box back_box(int maxx, int maxy) { return label_box(::back_button(maxx, maxy)); }

}  // namespace

Box back_button(int maxx, int maxy) {
    const std::lock_guard<std::mutex> one_at_a_time(measuring);
    return back_box(maxx, maxy);
}

Title title(int maxx, int maxy) {
    const std::lock_guard<std::mutex> one_at_a_time(measuring);
    const TitleLayout t = title_layout(maxx, maxy);
    return {label_box(t.start_joc), label_box(t.instructiuni)};
}

Rules rules(int maxx, int maxy) {
    const std::lock_guard<std::mutex> one_at_a_time(measuring);
    const RulesLayout l = rules_layout(maxx, maxy);
    Rules s{};
    settextstyle(SIMPLEX_FONT, HORIZ_DIR, 3);
    for (std::size_t k = 0; k < l.lines.size(); ++k) s.lines[k] = text_box(l.lines[k]);
    s.back = back_box(maxx, maxy);
    return s;
}

Choice choice(int maxx, int maxy) {
    const std::lock_guard<std::mutex> one_at_a_time(measuring);
    const GameChoiceLayout l = game_choice_layout(maxx, maxy);
    return {label_box(l.joc_nou), label_box(l.joc_anterior), label_box(l.back)};
}

Levels levels(int maxx, int maxy) {
    const std::lock_guard<std::mutex> one_at_a_time(measuring);
    const LevelLayout l = level_layout(maxx, maxy);
    Levels s{};
    settextstyle(SIMPLEX_FONT, HORIZ_DIR, 4);
    s.heading = text_box(l.heading);
    for (int k = 0; k < 3; ++k) s.level[k] = label_box(l.buttons[k]);
    s.back = label_box(l.buttons[3]);
    return s;
}

Board board(int maxx, int maxy) {
    const std::lock_guard<std::mutex> one_at_a_time(measuring);
    const Box back = back_box(maxx, maxy);
    const BoardGeometry g = board_geometry(maxx, maxy, back.w, back.h);
    return {g.dsx, g.dsy, g.d, g.l, back};
}

Winner winner(int maxx, int maxy, const std::string& name, const std::string& time) {
    const std::lock_guard<std::mutex> one_at_a_time(measuring);
    const WinnerLayout l = winner_layout(maxx, maxy, name.c_str(), time.c_str());
    Winner s{};
    settextstyle(SIMPLEX_FONT, HORIZ_DIR, 6);
    s.felicitari = text_box(l.felicitari);
    s.name = text_box(l.name);
    s.terminat = text_box(l.terminat);
    settextstyle(SANS_SERIF_FONT, HORIZ_DIR, 6);
    s.time = text_box(l.time);
    s.back = label_box(l.back);
    return s;
}

}  // namespace screen_layout
