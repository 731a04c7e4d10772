// The screens' layout formulas in int32 arithmetic, measured with the game's
// embedded faces, so the driver finds the same boxes the game tests.
#include "click_points.h"

#include "graphics/graphics.h"

namespace perf {
namespace {

// The hit box of a label drawn at (left, top) in the current style: its
// right and bottom edges, one text width and height on, belong to it.
Box label_box(int left, int top, const char* label) {
    return {left, top, textwidth(label) + 1, textheight(label) + 1};
}

}  // namespace

ClickPoints click_points(int width, int height) {
    ClickPoints p;
    p.scale = gfx::scale_for_screen(width, height);
    const gfx::Size area = gfx::logical_size({width, height}, p.scale);
    const int maxx = area.width, maxy = area.height;

    // Title: both labels on one line 250 pixels above the bottom, the free
    // width split in three equal gaps.
    settextstyle(SANS_SERIF_FONT, HORIZ_DIR, 8);
    const int start_w = textwidth("Start joc"), instr_w = textwidth("Instructiuni");
    const int gap = (maxx - start_w - instr_w) / 3;
    p.start_game = label_box(gap, maxy - 250, "Start joc");
    p.instructions = label_box(maxx - instr_w - gap, maxy - 250, "Instructiuni");

    // Game choice: "Joc nou" centred, one third of the free height down.
    const int aux = (maxy - 2 * textheight("Joc nouJoc anterior")) / 3;
    p.new_game = label_box((maxx - textwidth("Joc nou")) / 2, aux, "Joc nou");
    p.previous_game = label_box((maxx - textwidth("Joc anterior")) / 2, aux + aux, "Joc anterior");

    // Difficulty: below the heading, after one of four equal gaps.
    const char* heading = "Alegeti nivelul de dificultate:";
    settextstyle(SIMPLEX_FONT, HORIZ_DIR, 4);
    const int top = maxy * 60 / 764;
    p.heading = label_box((maxx - textwidth(heading)) / 2, top, heading);
    int gap4 = (maxy - textheight(heading) - top) / 4;
    int easy_y = textheight(heading) + top;
    settextstyle(SANS_SERIF_FONT, HORIZ_DIR, 6);
    gap4 = gap4 - (textheight("UsorMediuGreu") * 3) / 4;
    easy_y = easy_y + gap4;
    p.easy = label_box((maxx - textwidth("Usor")) / 2, easy_y, "Usor");

    // Board: placed from the back button's corner at the bottom left.
    const int dax = (maxx * 40) / 1020;
    const int day = maxy - dax - 52;
    const int d = 2 * day - maxy - 20;
    p.board_left = (maxx - 2 * day + maxy + 20) / 2;
    p.board_top = maxy - day + 10;
    p.cell = (d + 10) / 9;
    for (Box* b : {&p.start_game, &p.instructions, &p.new_game, &p.previous_game, &p.heading, &p.easy}) {
        const int x = p.scale.to_screen(b->x), y = p.scale.to_screen(b->y);
        *b = {x, y, p.scale.to_screen(b->x + b->w) - x, p.scale.to_screen(b->y + b->h) - y};
    }
    return p;
}

}  // namespace perf
