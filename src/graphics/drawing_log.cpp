// The record of the current screen's drawing calls, and its playing back.
#include "graphics/drawing_log.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <utility>

namespace gfx {

// Keeps the calls made since the last clear as plain data, so that play can repeat them on a
// canvas of another scale. The line, fill_poly and text methods each work out a bounding box and
// hand the call to add, which drops earlier calls hidden by an opaque one and gives up the record
// when it is full. Both live and replayed text can go through paint_text, where the clip is in
// buffer pixels but x and y stay logical.
void paint_text(Canvas& canvas, TextRenderer& renderer, int x, int y, int w, int h, int font, int size,
                std::string_view text, std::uint32_t fg, std::uint32_t bg) {
    const Rect clip = canvas.text_box(x, y, w, h);
    if (clip.w <= 0 || clip.h <= 0) return;
    renderer.draw(canvas.buffer(), canvas.scale(), clip, x, y, font, size, text, fg, bg);
}

// The only way back to a kept record after add has given one up.
void DrawingLog::clear(std::uint32_t rgb) {
    calls_.clear();
    clear_rgb_ = rgb;
    kept_ = true;
}

void DrawingLog::line(int x1, int y1, int x2, int y2, std::uint32_t rgb) {
    // The box loses the line's direction, so the ends are stored as given: (10, 5) to (3, 5) has
    // the box 3, 5, 10, 5 and counts as opaque.
    const Box box{std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2)};
    // A level or upright line paints every pixel of its box.
    add({Kind::line, box, rgb, 0, {x1, y1, x2, y2}, {}, {}}, x1 == x2 || y1 == y2);
}

void DrawingLog::fill_poly(int count, const int* points, std::uint32_t fill, std::uint32_t outline) {
    if (count <= 0 || points == nullptr) return;
    Box box{points[0], points[1], points[0], points[1]};
    for (int i = 1; i < count; ++i) {
        box = {std::min(box.x1, points[2 * i]), std::min(box.y1, points[2 * i + 1]), std::max(box.x2, points[2 * i]),
               std::max(box.y2, points[2 * i + 1])};
    }
    // A quad whose sides run level and upright, corner to corner, paints
    // exactly its box (its interior and its outline).
    bool square = count == 4;
    // Corners (0,0), (10,0), (10,5), (0,5) pass; a diamond starting at (5,0) in a box 10 wide
    // fails at once, as 5 is neither edge.
    for (int i = 0; square && i < count; ++i) {
        const int j = (i + 1) % count;
        const int x = points[2 * i], y = points[2 * i + 1], nx = points[2 * j], ny = points[2 * j + 1];
        square = (x == box.x1 || x == box.x2) && (y == box.y1 || y == box.y2) && (x == nx || y == ny);
    }
    add({Kind::poly, box, fill, outline, {}, std::vector<int>(points, points + 2 * count), {}}, square);
}

void DrawingLog::text(int x, int y, int w, int h, int font, int size, std::string_view text, std::uint32_t fg,
                      std::uint32_t bg) {
    if (w <= 0 || h <= 0) return;
    // Inclusive end, summed in 64 bits so it cannot overflow: from 100 with length 50 gives 149.
    const auto last = [](int from, int length) {
        return static_cast<int>(std::min<std::int64_t>(std::int64_t{from} + length - 1, INT32_MAX));
    };
    const Box box{x, y, last(x, w), last(y, h)};
    add({Kind::text, box, fg, bg, {x, y, font, size}, {}, std::string(text)}, true);
}

void DrawingLog::add(Call call, bool opaque) {
    if (!kept_) return;
    if (opaque) {
        const Box& over = call.box;
        // An equal box counts as covered, so a repeated text replaces its predecessor. The
        // survivors keep their order, which play relies on.
        std::erase_if(calls_, [&](const Call& under) {
            return under.box.x1 >= over.x1 && under.box.y1 >= over.y1 && under.box.x2 <= over.x2 &&
                   under.box.y2 <= over.y2;
        });
    }
    // Tested after the dropping, so an opaque call can make its own room.
    if (calls_.size() >= limit) {
        // Too much to keep: the back end keeps the picture itself instead.
        kept_ = false;
        calls_.clear();
        calls_.shrink_to_fit();
        return;
    }
    calls_.push_back(std::move(call));
}

// Check kept() first: a record given up holds no calls, and this would paint only the clear
// colour.
void DrawingLog::play(Canvas& canvas, TextRenderer& renderer) const {
    canvas.clear(clear_rgb_);
    for (const Call& call : calls_) {
        const std::array<int, 4>& n = call.numbers;
        switch (call.kind) {
        case Kind::line:
            canvas.line(n[0], n[1], n[2], n[3], call.a);
            break;
        case Kind::poly:
            canvas.fill_poly(static_cast<int>(call.points.size() / 2), call.points.data(), call.a, call.b);
            break;
        case Kind::text:
            // The inclusive box gives the size back: 149 - 100 + 1 = 50.
            paint_text(canvas, renderer, n[0], n[1], call.box.x2 - call.box.x1 + 1, call.box.y2 - call.box.y1 + 1,
                       n[2], n[3], call.text, call.a, call.b);
            break;
        }
    }
}

}  // namespace gfx
