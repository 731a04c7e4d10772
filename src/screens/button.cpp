// Text buttons and the polling loop shared by every menu screen.
#include "screens/button.h"

#include "graphics/graphics.h"
#include "screens/window_size.h"

namespace {

bool holds(const TextButton& b, int32 x, int32 y) {
    return b.left <= x && x <= b.right && b.top <= y && y <= b.bottom;
}

void draw_label(const TextButton& b) {
    if (b.draw != nullptr) {
        b.draw(b.left, b.top, b.label);
    } else {
        outtextxy(b.left, b.top, b.label);
    }
}

// The hover loop: green while the pointer stays in the box. True when a left
// press arrives meanwhile (the label stays green); otherwise the label is
// drawn yellow again once the pointer has left.
bool hover(const TextButton& b, bool set_style) {
    setcolor(GREEN);
    if (set_style) {
        settextstyle(SANS_SERIF_FONT, HORIZ_DIR, b.size);
    }
    draw_label(b);
    while (holds(b, layout.x, layout.y) && !isresized()) {
        layout.x = mousex();
        layout.y = mousey();
        // Looked for before the new position is tested, so a press made as
        // the pointer leaves still counts.
        if (ismouseclick(WM_LBUTTONDOWN)) {
            return true;
        }
    }
    // The screen is drawn again whole for the new size.
    if (isresized()) return false;
    setcolor(YELLOW);
    draw_label(b);
    return false;
}

}  // namespace

void draw_button(const TextButton& b) {
    settextstyle(SANS_SERIF_FONT, HORIZ_DIR, b.size);
    draw_label(b);
}

TextButton label_button(const char* label, int32 left, int32 top, int32 size) {
    settextstyle(SANS_SERIF_FONT, HORIZ_DIR, size);
    return TextButton{label, left, top, left + textwidth(label), top + textheight(label), size};
}

int32 button_pass(std::span<const TextButton> buttons, bool set_style) {
    // A press made before this pass, off every button, must never count.
    clearmouseclick(WM_LBUTTONDOWN);
    layout.x = mousex();
    layout.y = mousey();
    for (std::size_t k = 0; k < buttons.size(); ++k) {
        if (holds(buttons[k], layout.x, layout.y)) {
            // Only the first button holding the pointer is tried this pass.
            return hover(buttons[k], set_style) ? static_cast<int32>(k + 1) : 0;
        }
    }
    return 0;
}

int32 button_loop(std::span<const TextButton> buttons, bool set_style) {
    for (;;) {
        if (window_resized()) return screen_resized;
        if (kbhit()) {
            // One code per pass: the second code of a two-code key is
            // dropped by the next pass.
            if (getch() == key_code::esc) {
                return 0;
            }
            continue;
        }
        const int32 pressed = button_pass(buttons, set_style);
        if (pressed != 0) {
            return pressed;
        }
    }
}
