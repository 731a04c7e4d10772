// The software canvas: clipped pixel primitives over a PixelBuffer and the
// list of rectangles changed since the screen was last shown.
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
    void attach(PixelBuffer buffer);  // an empty buffer detaches
    PixelBuffer& buffer() { return buffer_; }
    bool attached() const { return buffer_.pixels != nullptr; }

    void clear(std::uint32_t rgb);
    // One pixel wide, both end points drawn; only the part on the canvas is
    // visited, so absurd coordinates cost no more than a line across it.
    void line(int x1, int y1, int x2, int y2, std::uint32_t rgb);
    // Even-odd interior sampled at pixel centres, then the closed outline.
    void fill_poly(int count, const int* points, std::uint32_t fill, std::uint32_t outline);
    // Marks a rectangle changed by someone drawing into buffer() directly.
    void touch(int x, int y, int w, int h);

    // Changed rectangles, at most a short list (merged past that).
    const std::vector<Rect>& dirty() const { return dirty_; }
    void forget_dirty() { dirty_.clear(); }

private:
    void put(int x, int y, std::uint32_t rgb) {
        buffer_.pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(buffer_.pitch) +
                       static_cast<std::size_t>(x)] = rgb;
    }
    void fill_span(int y, int x1, int x2, std::uint32_t rgb);  // clipped, inclusive
    void fill_interior(int count, const int* points, std::uint32_t rgb);

    PixelBuffer buffer_;
    std::vector<Rect> dirty_;
};

}  // namespace gfx
