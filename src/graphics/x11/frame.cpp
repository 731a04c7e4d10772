// The frame being gathered (see frame.h).
#include "graphics/x11/frame.h"

#include <algorithm>
#include <cstddef>

namespace gfx::x11 {
namespace {

constexpr std::size_t kMostRects = 32;

bool overlap(const Rect& a, const Rect& b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

}  // namespace

void Frame::add(Rect r, Size size) {
    r = clipped(r, size);
    if (r.w <= 0 || r.h <= 0) return;
    if (rects_.empty()) since_ = Clock::now();
    if (std::any_of(rects_.begin(), rects_.end(), [&r](const Rect& p) { return contains(p, r); })) return;
    rects_.push_back(absorb(rects_, r, overlap));
    if (rects_.size() > kMostRects) {
        Rect all = rects_.front();
        for (const Rect& p : rects_) all = bounding(all, p);
        rects_.assign(1, all);
    }
}

}  // namespace gfx::x11
