// Input held back by a window until the game has taken what came before it,
// so the game sees one change at a time in the order the player made them.
#pragma once

#include <cstdint>
#include <deque>
#include <vector>

#include "graphics/display.h"

namespace gfx {

class InputQueue {
public:
    // The codes of one key (or of one piece of typed text), kept together.
    void push_keys(const std::vector<std::int8_t>& codes);
    // The pointer moved; a move that follows a move replaces it.
    void push_move(int x, int y);
    // A left press where it was made.
    void push_press(int x, int y);
    // The window's drawing area changed size (gfx::new_window_pixels).
    void push_resize();

    bool empty() const { return changes_.empty(); }
    // Whether a change for `input` waits: moves to where its pointer already
    // is are dropped first.
    bool pending(const InputState& input);
    // Hands the oldest change to `input`. A press made away from where the
    // pointer stands is handed over in two changes: first the pointer moves
    // there, then the press comes, so the game never counts it elsewhere.
    void deliver(InputState& input);

private:
    struct Change {
        enum class Kind { keys, move, press, resize } kind;
        std::vector<std::int8_t> codes;
        int x = 0, y = 0;
    };
    std::deque<Change> changes_;
};

}  // namespace gfx
