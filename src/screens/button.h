// Text buttons: a label that turns green while the pointer rests on it and
// acts on a left press, and the polling loop every menu screen runs.
#pragma once

#include <span>

#include "state/state.h"

struct TextButton {
    const char* label;
    int32 left, top;       // where the label is drawn
    int32 right, bottom;   // closed hit box: left <= x <= right, top <= y <= bottom
    int32 size;            // SANS_SERIF_FONT size of the label
    // Draws the label: outtextxy when null. The board screen's back button
    // stands on the border's last row, which its box may cover; the board
    // draws it with its own text drawing, which keeps the border whole.
    void (*draw)(int32 x, int32 y, const char* text) = nullptr;
};

// Draws the label in SANS_SERIF_FONT of its size, in the current colour.
void draw_button(const TextButton& b);

// A button whose box is its label's extent in SANS_SERIF_FONT `size`
// (measured here; leaves that style set).
TextButton label_button(const char* label, int32 left, int32 top, int32 size);

// What button_loop returns when the window's size changed: the new size is
// taken and the window cleared (window_resized), and the caller draws its
// screen again for it.
inline constexpr int32 screen_resized = -1;

// One pass without the keyboard: forget the pending press, read the pointer
// into layout.x/y, and run the hover loop on the first button whose box holds
// it. Returns the 1-based number of the button pressed, or 0. With
// `set_style`, the button's style is set before its hover redraw. A change
// of the window's size ends the hover at once, the label left as it is.
int32 button_pass(std::span<const TextButton> buttons, bool set_style);

// The polling loop: a change of the window's size first, then a waiting key
// (ESC ends the loop with 0, other keys are dropped), otherwise one
// button_pass. Returns the 1-based number of the button pressed, 0 for ESC,
// or screen_resized.
int32 button_loop(std::span<const TextButton> buttons, bool set_style);
