// Where the driver clicks and looks: the screens' layouts (support/screen_layout.h)
// in the screen's pixels.
#pragma once

#include "graphics/display.h"
#include "support/image.h"

namespace perf {

using xtest::Box;

struct ClickPoints {
    Box start_game;     // "Start joc" on the title screen
    Box instructions;   // "Instructiuni" on the title screen
    Box new_game;       // "Joc nou" on the game-choice screen
    Box previous_game;  // "Joc anterior", which no other screen covers
    Box heading;        // the difficulty screen's heading, likewise
    Box easy;           // "Usor" on the difficulty screen
    // The board, in logical pixels: the top-left pixel inside the border and
    // a cell's side.
    int board_left = 0, board_top = 0, cell = 0;
    gfx::Scale scale;  // the screen's: boxes above are in its pixels

    // A screen pixel inside the highlight of cell (column i, row j), 1-9,
    // clear of the cell's digit.
    int cell_x(int i) const { return scale.to_screen(board_left + (i - 1) * cell + 5); }
    int cell_y(int j) const { return scale.to_screen(board_top + (j - 1) * cell + 5); }
};

// The layouts of a screen of width x height pixels, drawn at the factor it
// gets.
ClickPoints click_points(int width, int height);

}  // namespace perf
