// Where each screen of the game puts its texts on a maxx x maxy area, in
// logical pixels, for the tests and benchmarks that look at or click on a
// real screen. Texts are measured with the graphics layer's current faces,
// so the boxes hold for any font the game is built with. The boxes come from
// the game's own layout functions.
#pragma once

#include <array>
#include <string>

#include "support/image.h"

namespace screen_layout {

using xtest::Box;  // a text's box: its left, top, width and height

// "Înapoi", at the same place on every screen that has one.
Box back_button(int maxx, int maxy);

struct Title {
    Box start_joc, instructiuni;
};
Title title(int maxx, int maxy);

// The six rule lines, top first: where each starts, and its text's height.
struct Rules {
    std::array<Box, 6> lines;
    Box back;
};
Rules rules(int maxx, int maxy);

struct Choice {
    Box joc_nou, joc_anterior, back;
};
Choice choice(int maxx, int maxy);

// The difficulty screen: its heading and "Usor", "Mediu", "Greu".
struct Levels {
    Box heading;
    std::array<Box, 3> level;
    Box back;
};
Levels levels(int maxx, int maxy);

// The board: the top-left pixel inside its border, its side and a cell's.
struct Board {
    int dsx, dsy, d, l;
    Box back;
};
Board board(int maxx, int maxy);

// The winner screen for `name` (its "!" included) and the time text `time`.
struct Winner {
    Box felicitari, name, terminat, time, back;
};
Winner winner(int maxx, int maxy, const std::string& name, const std::string& time);

}  // namespace screen_layout
