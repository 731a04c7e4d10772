// The graphics layer's state, its back end and text renderer, and presenting.
#include "graphics/layer.h"

namespace gfx {

Layer& layer() {
    static Layer state;
    return state;
}

TextRenderer& current_text() {
    Layer& l = layer();
    return l.text != nullptr ? *l.text : embedded_text();
}

void present_changes() {
    Layer& l = layer();
    const auto& dirty = l.canvas.dirty();
    if (!l.open || dirty.empty()) return;
    l.display->present(dirty.data(), static_cast<int>(dirty.size()));
    l.canvas.forget_dirty();
    // What the game drew may put a button under a pointer that has not moved
    // (a new screen, a label redrawn on leaving): its next queries answer at
    // once instead of waiting for the next event.
    ++l.generation;
}

void reset_input() {
    Layer& l = layer();
    l.input = InputState{};
    for (auto& answer : l.answers) answer = Layer::Answer{};
}

Display* use_display(Display* display) {
    Layer& l = layer();
    Display* previous = l.display;
    if (l.open && previous != display) {
        // The old back end's window cannot stay the current one.
        previous->close();
        l.open = false;
        l.canvas.attach({});
    }
    l.display = display;
    reset_input();
    return previous;
}

Display* current_display() { return layer().display; }

TextRenderer* use_text(TextRenderer* renderer) {
    Layer& l = layer();
    TextRenderer* previous = &current_text();
    l.text = renderer;
    return previous;
}

}  // namespace gfx
