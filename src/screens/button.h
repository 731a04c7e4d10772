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

// A button whose box is its label's extent in SANS_SERIF_FONT `size`
// (measured here; leaves that style set).
TextButton label_button(const char* label, int32 left, int32 top, int32 size);

// One pass without the keyboard: forget the pending press, read the pointer
// into layout.x/y, and run the hover loop on the first button whose box holds
// it. Returns the 1-based number of the button pressed, or 0. With
// `set_style`, the button's style is set before its hover redraw.
int32 button_pass(std::span<const TextButton> buttons, bool set_style);

// The polling loop: a waiting key is read first (ESC ends the loop with 0,
// other keys are dropped), otherwise one button_pass. Returns the 1-based
// number of the button pressed, or 0 for ESC.
int32 button_loop(std::span<const TextButton> buttons, bool set_style);
