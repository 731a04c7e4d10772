// Cutting a changed rectangle into fills and images (see pieces.h).
//
// Each row is read as runs of one colour; a run exactly under one of the
// row before, of the same colour, makes that area taller. An area that
// ends big enough to be worth a fill is one; the rest (the runs of
// anti-aliased text, mostly a pixel or two) are gathered into boxes, close
// ones together, and sent as pixels.
#include "graphics/x11/pieces.h"

#include <algorithm>
#include <cstddef>

#include "graphics/x11/frame.h"

namespace gfx::x11 {
namespace {

// An area below this many pixels costs less as pixels than as a fill.
constexpr int kFillWorth = 6;
// Leftover pixels this close to a box join it: one image instead of many.
constexpr int kNear = 4;

struct Area {
    int x1, x2, y1, y2;  // [x1, x2) x [y1, y2)
    std::uint32_t color;
};

bool near(const Rect& a, const Rect& b) {
    return a.x - kNear < b.x + b.w && b.x - kNear < a.x + a.w && a.y - kNear < b.y + b.h && b.y - kNear < a.y + a.h;
}

// Gathers leftover areas, which come ordered by the row they end on, into
// boxes of neighbours.
class Gatherer {
public:
    void add(Rect r) {
        // Boxes that ended well above cannot meet this or any later one.
        for (std::size_t k = 0; k < open_.size();) {
            if (open_[k].y + open_[k].h + kNear < r.y) {
                done_.push_back(open_[k]);
                open_[k] = open_.back();
                open_.pop_back();
            } else {
                ++k;
            }
        }
        open_.push_back(absorb(open_, r, near));
    }
    std::vector<Rect> finish() {
        done_.insert(done_.end(), open_.begin(), open_.end());
        open_.clear();
        return std::move(done_);
    }

private:
    std::vector<Rect> open_, done_;
};

}  // namespace

void cut_into_pieces(const PixelBuffer& pixels, const Rect& asked, Pieces& out) {
    const Rect rect = clipped(asked, {pixels.width, pixels.height});
    if (rect.w <= 0 || rect.h <= 0) return;
    std::vector<Area> open, next;
    std::vector<Fill> fills;
    Gatherer gather;
    const auto close = [&](const Area& a) {
        const Rect box{a.x1, a.y1, a.x2 - a.x1, a.y2 - a.y1};
        if (box.w * box.h >= kFillWorth) {
            fills.push_back({a.color, box});
        } else {
            gather.add(box);
        }
    };
    for (int y = rect.y; y < rect.y + rect.h; ++y) {
        const std::uint32_t* row = pixels.pixels + static_cast<std::ptrdiff_t>(y) * pixels.pitch;
        std::size_t k = 0;  // the open areas are ordered by x1, as the runs are
        next.clear();
        for (int x = rect.x; x < rect.x + rect.w;) {
            const std::uint32_t color = row[x] & 0xFFFFFFu;
            int end = x + 1;
            while (end < rect.x + rect.w && (row[end] & 0xFFFFFFu) == color) ++end;
            while (k < open.size() && open[k].x1 < x) close(open[k++]);
            if (k < open.size() && open[k].x1 == x && open[k].x2 == end && open[k].color == color) {
                Area grown = open[k++];
                grown.y2 = y + 1;
                next.push_back(grown);
            } else {
                next.push_back({x, end, y, y + 1, color});
            }
            x = end;
        }
        while (k < open.size()) close(open[k++]);
        open.swap(next);
    }
    for (const Area& a : open) close(a);
    std::stable_sort(fills.begin(), fills.end(), [](const Fill& a, const Fill& b) { return a.color < b.color; });
    out.fills.insert(out.fills.end(), fills.begin(), fills.end());
    const std::vector<Rect> boxes = gather.finish();
    out.images.insert(out.images.end(), boxes.begin(), boxes.end());
}

}  // namespace gfx::x11
