// The software canvas: clipped primitives in the game's logical pixels, drawn
// at the screen's resolution into a PixelBuffer, and the rectangles changed
// since the screen was last shown.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "graphics/display.h"

namespace gfx {

class TextRenderer;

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
    // The same picture now lies at `pixels` (same size and pitch).
    void move_pixels(std::uint32_t* pixels) {
        if (attached() && pixels != nullptr) buffer_.pixels = pixels;
    }

    void clear(std::uint32_t rgb);  // the whole buffer
    // One logical pixel wide, both end points drawn; only the part on the
    // area is visited, so absurd coordinates cost no more than a line across
    // it.
    void line(int x1, int y1, int x2, int y2, std::uint32_t rgb);
    // Even-odd interior sampled at logical pixel centres, then the closed outline.
    void fill_poly(int count, const int* points, std::uint32_t fill, std::uint32_t outline);

    // The screen pixels of the logical box [x, x + w) x [y, y + h), clipped
    // to the area and the buffer (w or h 0 when nothing is left).
    Rect to_screen(std::int64_t x, std::int64_t y, std::int64_t w, std::int64_t h) const;
    // A text box at logical (x, y), w x h, is about to be painted: returns
    // the screen pixels it paints, the whole box clipped only to the area
    // and the buffer, whatever was drawn there before, and marks them changed.
    Rect text_box(int x, int y, int w, int h);
    // Paints a text as outtextxy does: its whole box of w x h (the
    // renderer's measure) at logical (x, y), through `renderer`.
    void paint_text(TextRenderer& renderer, int x, int y, int w, int h, int font, int size, std::string_view text,
                    std::uint32_t fg, std::uint32_t bg);
    // Marks a rectangle of screen pixels changed.
    void touch(const Rect& screen);

    // Changed rectangles in screen pixels, at most a short list (merged past that).
    const std::vector<Rect>& dirty() const { return dirty_; }
    void forget_dirty() { dirty_.clear(); }

private:
    // Fills the logical pixels [x1, x2] x [y1, y2] (inclusive, on the area);
    // returns the screen pixels filled.
    Rect fill_logical(int x1, int y1, int x2, int y2, std::uint32_t rgb);
    void fill_interior(int count, const int* points, std::uint32_t rgb);

    PixelBuffer buffer_;
    Scale scale_;
    Size area_;
    std::vector<Rect> dirty_;
};

}  // namespace gfx
