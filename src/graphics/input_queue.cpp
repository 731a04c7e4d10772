// The window's queue of input changes, handed to the game one at a time.
#include "graphics/input_queue.h"

namespace gfx {

void InputQueue::push_keys(const std::vector<std::int8_t>& codes) {
    if (codes.empty()) return;
    changes_.push_back({Change::Kind::keys, codes, 0, 0});
}

void InputQueue::push_move(int x, int y) {
    // Only the latest of consecutive moves matters; a key or a press between
    // two moves keeps both, so nothing is seen out of its place.
    if (!changes_.empty() && changes_.back().kind == Change::Kind::move) {
        changes_.back().x = x;
        changes_.back().y = y;
        return;
    }
    changes_.push_back({Change::Kind::move, {}, x, y});
}

void InputQueue::push_press(int x, int y) { changes_.push_back({Change::Kind::press, {}, x, y}); }

void InputQueue::push_resize() { changes_.push_back({Change::Kind::resize, {}, 0, 0}); }

bool InputQueue::pending(const InputState& input) {
    while (!changes_.empty() && changes_.front().kind == Change::Kind::move &&
           changes_.front().x == input.mouse_x && changes_.front().y == input.mouse_y)
        changes_.pop_front();
    return !changes_.empty();
}

void InputQueue::deliver(InputState& input) {
    if (changes_.empty()) return;
    Change& change = changes_.front();
    switch (change.kind) {
    case Change::Kind::keys:
        input.keys.insert(input.keys.end(), change.codes.begin(), change.codes.end());
        break;
    case Change::Kind::move:
        input.mouse_x = change.x;
        input.mouse_y = change.y;
        break;
    case Change::Kind::press:
        if (input.mouse_x != change.x || input.mouse_y != change.y) {
            input.mouse_x = change.x;
            input.mouse_y = change.y;
            return;  // the press itself comes with the next change
        }
        input.left_press = true;
        break;
    case Change::Kind::resize:
        input.resized = true;
        break;
    }
    changes_.pop_front();
}

}  // namespace gfx
