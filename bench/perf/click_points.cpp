// The screens' layouts from the tests' layout module, as hit boxes in the
// screen's pixels, so the driver finds the same boxes the game tests.
#include "click_points.h"

#include "support/screen_layout.h"

namespace perf {
namespace {

// The hit box of a label's text box: its right and bottom edges, one text
// width and height on, belong to it.
Box hit_box(const Box& text) { return {text.x, text.y, text.w + 1, text.h + 1}; }

}  // namespace

ClickPoints click_points(int width, int height) {
    ClickPoints p;
    p.scale = gfx::scale_for_screen(width, height);
    const gfx::Size area = gfx::logical_size({width, height}, p.scale);
    const int maxx = area.width, maxy = area.height;

    const screen_layout::Title title = screen_layout::title(maxx, maxy);
    p.start_game = hit_box(title.start_joc);
    p.instructions = hit_box(title.instructiuni);
    const screen_layout::Choice choice = screen_layout::choice(maxx, maxy);
    p.new_game = hit_box(choice.joc_nou);
    p.previous_game = hit_box(choice.joc_anterior);
    const screen_layout::Levels levels = screen_layout::levels(maxx, maxy);
    p.heading = hit_box(levels.heading);
    p.easy = hit_box(levels.level[0]);

    const screen_layout::Board board = screen_layout::board(maxx, maxy);
    p.board_left = board.dsx;
    p.board_top = board.dsy;
    p.cell = board.l;
    for (Box* b : {&p.start_game, &p.instructions, &p.new_game, &p.previous_game, &p.heading, &p.easy}) {
        const int x = p.scale.to_screen(b->x), y = p.scale.to_screen(b->y);
        *b = {x, y, p.scale.to_screen(b->x + b->w) - x, p.scale.to_screen(b->y + b->h) - y};
    }
    return p;
}

}  // namespace perf
