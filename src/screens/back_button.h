// "Înapoi" at the bottom left: the same label, size and place on every
// screen that has one.
#pragma once

#include "screens/button.h"

inline constexpr const char* back_label = "\xCEnapoi";  // "Înapoi"
inline constexpr int32 back_size = 6;                   // its SANS_SERIF_FONT size
// The rows from the label's top to the point as far from the window's bottom
// as the margin is from its left; on the instructions screen, its box's height.
inline constexpr int32 back_box_height = 52;

// The left margin of every screen, where "Înapoi" stands.
int32 left_margin(int32 maxx);

// The label's top-left: its top back_box_height rows above the point as far
// from the window's bottom as the margin is from its left.
struct BackPlace {
    int32 left, top;
};
BackPlace back_place(int32 maxx, int32 maxy);

// The button there, its box the label's extent in its size (measured here;
// leaves that style set).
TextButton back_button(int32 maxx, int32 maxy);
