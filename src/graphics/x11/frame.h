// The changed rectangles of the frame being gathered, until it is put: each
// part of the window kept once, so that a picture goes out once per frame
// however often the game drew over it.
#pragma once

#include <chrono>
#include <vector>

#include "graphics/display.h"

namespace gfx::x11 {

// The smallest rectangle holding both.
Rect bounding(const Rect& a, const Rect& b);

class Frame {
public:
    using Clock = std::chrono::steady_clock;
    // Adds `rect`, clipped to the window's `size`: a rectangle inside
    // another goes, overlapping ones become their bounding box, and past a
    // few dozen all become one.
    void add(Rect rect, Size size);
    void clear() { rects_.clear(); }
    bool empty() const { return rects_.empty(); }
    const std::vector<Rect>& rects() const { return rects_; }
    // When its first rectangle came.
    Clock::time_point since() const { return since_; }

private:
    std::vector<Rect> rects_;
    Clock::time_point since_;
};

}  // namespace gfx::x11
