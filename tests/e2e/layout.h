// Where the game puts its texts and cells on a screen of maxx x maxy pixels,
// from the tests' one copy of the screens' layouts (support/screen_layout.h).
#pragma once

#include <string>
#include <vector>

#include "x_tools.h"

namespace e2e {

struct Layout {
    int maxx = 0, maxy = 0;

    // Title.
    Box start_joc() const;
    Box instructiuni() const;
    // Game choice.
    Box joc_nou() const;
    Box joc_anterior() const;
    // Difficulty: its heading; level 1 "Usor", 2 "Mediu", 3 "Greu".
    Box heading() const;
    Box level(int level) const;
    // "Înapoi", at the same place on every screen that has one.
    Box back() const;

    // Board: the inside of cell (column i, row j) that the highlight fills.
    Box cell(int i, int j) const;
    // The board with its border: everything the board screen draws but
    // "Înapoi" lies inside.
    Box board_frame() const;

    // Winner: its greeting, the player's name (with its "!"), the label of
    // the time and the time text.
    Box felicitari() const;
    Box winner_name(const std::string& name) const;
    Box terminat() const;
    Box time_text(const std::string& time) const;

    // Every text of a screen, in the game's drawing order.
    std::vector<Box> title_screen() const;
    std::vector<Box> instructions_screen() const;
    std::vector<Box> choice_screen() const;
    std::vector<Box> difficulty_screen() const;
    // For a game won within ten seconds ("00:00:0S").
    std::vector<Box> winner_screen(const std::string& name) const;
};

}  // namespace e2e
