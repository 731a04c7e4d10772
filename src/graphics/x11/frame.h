// The changed rectangles of the frame being gathered, until it is put: each
// part of the window kept once, so that a picture goes out once per frame
// however often the game drew over it.
#pragma once

#include <chrono>
#include <cstddef>
#include <vector>

#include "graphics/display.h"

namespace gfx::x11 {

// Grows `r` by each rectangle of `rects` that `joins(that, r)`, taking it
// out, until none left joins the grown one; returns the grown rectangle.
template <class Joins>
Rect absorb(std::vector<Rect>& rects, Rect r, Joins joins) {
    for (std::size_t k = 0; k < rects.size();) {
        if (joins(rects[k], r)) {
            r = bounding(r, rects[k]);
            rects[k] = rects.back();
            rects.pop_back();
            k = 0;
        } else {
            ++k;
        }
    }
    return r;
}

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
