// The graphics layer's state, its back end and text renderer, and presenting.
#include "graphics/layer.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <utility>

#include "graphics/quit_signals.h"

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
    hand_over_ending();
}

void before_drawing() {
    Layer& l = layer();
    if (!l.open) return;
    std::uint32_t* moved = l.display->pixels_to_draw();
    hand_over_ending();
    l.canvas.move_pixels(moved);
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

void connect_display() {
    if (Display* display = layer().display) display->connect();
    hand_over_ending();
}

void set_window_identity(WindowIdentity identity) { layer().identity = std::move(identity); }

void new_window_pixels(PixelBuffer screen, Scale scale, Size area) {
    Layer& l = layer();
    if (!l.open) return;
    // Fresh pixels, black already: the back end shows them all, and the
    // game clears its area again when it takes the new size (anything
    // drawn before that was laid out for the old one).
    l.canvas.attach(screen, scale, area);
}

TextRenderer* use_text(TextRenderer* renderer) {
    Layer& l = layer();
    TextRenderer* previous = &current_text();
    l.text = renderer;
    return previous;
}

// The whole box at one screen pixel per logical pixel, clipped to `target`.
void TextRenderer::draw(PixelBuffer& target, int x, int y, int font, int size, std::string_view text,
                        std::uint32_t fg, std::uint32_t bg) {
    // In 64 bits: a box far off the target must not wrap.
    const std::int64_t x1 = std::max<std::int64_t>(x, 0), y1 = std::max<std::int64_t>(y, 0);
    const std::int64_t x2 = std::min<std::int64_t>(std::int64_t{x} + width(font, size, text), target.width);
    const std::int64_t y2 = std::min<std::int64_t>(std::int64_t{y} + height(font, size), target.height);
    if (x1 >= x2 || y1 >= y2) return;
    const Rect clip{static_cast<int>(x1), static_cast<int>(y1), static_cast<int>(x2 - x1),
                    static_cast<int>(y2 - y1)};
    draw(target, Scale{}, clip, x, y, font, size, text, fg, bg);
}

}  // namespace gfx
