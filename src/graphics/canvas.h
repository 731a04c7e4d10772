// The software canvas: clipped primitives in the game's logical pixels, drawn
// at the screen's resolution into a PixelBuffer, and the rectangles changed
// since the screen was last shown.
#pragma once

#include <cstdint>
#include <vector>

#include "graphics/display.h"

namespace gfx {

// 0x00RRGGBB of a game colour number: 0-15 the 16-colour palette, any other
// value packed 0x00BBGGRR.
std::uint32_t color_rgb(int color);

class Canvas {
public:
    // Draws a logical area of `area` (default: the buffer divided by `scale`)
    // onto `screen`; an empty buffer detaches.
    void attach(PixelBuffer screen, Scale scale = {}, Size area = {});
    PixelBuffer& buffer() { return buffer_; }
    Scale scale() const { return scale_; }
    Size area() const { return area_; }
    bool attached() const { return buffer_.pixels != nullptr; }

    void clear(std::uint32_t rgb);  // the whole buffer
    // One logical pixel wide, both end points drawn; only the part on the
    // area is visited, so absurd coordinates cost no more than a line across
    // it. Its pixels count as line pixels until something else paints them.
    void line(int x1, int y1, int x2, int y2, std::uint32_t rgb);
    // Even-odd interior sampled at logical pixel centres, then the closed outline.
    void fill_poly(int count, const int* points, std::uint32_t fill, std::uint32_t outline);

    // The screen pixels of the logical box [x, x + w) x [y, y + h), clipped
    // to the area and the buffer (w or h 0 when nothing is left).
    Rect to_screen(std::int64_t x, std::int64_t y, std::int64_t w, std::int64_t h) const;
    // A text box at logical (x, y), w x h, is about to be painted: returns
    // the screen pixels it may paint, marks them changed and no longer line
    // pixels. A box over line pixels is clipped to the line-free rectangle
    // around its centre (a board digit larger than its cell keeps off the
    // grid); any other box is only clipped to the area.
    Rect text_box(int x, int y, int w, int h);
    // Marks a rectangle of screen pixels changed.
    void touch(const Rect& screen);

    // Changed rectangles in screen pixels, at most a short list (merged past that).
    const std::vector<Rect>& dirty() const { return dirty_; }
    void forget_dirty() { dirty_.clear(); }

private:
    struct Span {
        int x1, y1, x2, y2;  // logical pixels, inclusive; empty when x1 > x2
    };
    Span text_span(int x, int y, int w, int h) const;
    // Fills the logical pixels [x1, x2] x [y1, y2] (inclusive, on the area)
    // and sets or clears their line mark; returns the screen pixels filled.
    Rect fill_logical(int x1, int y1, int x2, int y2, std::uint32_t rgb, bool line_pixels);
    void stroke(int x1, int y1, int x2, int y2, std::uint32_t rgb, bool line_pixels);
    void fill_interior(int count, const int* points, std::uint32_t rgb);

    // Line marks, one bit per logical pixel, kept only once a line is drawn.
    bool marked(int x, int y) const;
    bool any_marked(int x1, int y1, int x2, int y2) const;  // inclusive
    void set_marks(int x1, int y1, int x2, int y2, bool on);
    // Calls op(word, mask) for the words of `marks` holding row y's bits
    // x1..x2 of an area `width` wide, a whole word at a time, until op
    // returns true; returns whether it did.
    template <typename Words, typename Op>
    static bool for_bits(Words& marks, int width, int y, int x1, int x2, Op op) {
        const std::size_t row = static_cast<std::size_t>(y) * static_cast<std::size_t>(width);
        const std::size_t first = row + static_cast<std::size_t>(x1), last = row + static_cast<std::size_t>(x2);
        for (std::size_t w = first / 64; w <= last / 64; ++w) {
            const unsigned lo = w == first / 64 ? first % 64 : 0, hi = w == last / 64 ? last % 64 : 63;
            const std::uint64_t mask = (~std::uint64_t{0} >> (63 - hi)) & (~std::uint64_t{0} << lo);
            if (op(marks[w], mask)) return true;
        }
        return false;
    }

    PixelBuffer buffer_;
    Scale scale_;
    Size area_;
    std::vector<Rect> dirty_;
    std::vector<std::uint64_t> marks_;
    bool any_marks_ = false;
};

}  // namespace gfx
