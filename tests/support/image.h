// Pictures of the screen as the tests read them.
// Pixels are 0xRRGGBB, counted by colour inside boxes, written out as PNG.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace xtest {

// A rectangle of pixels: x..x+w-1, y..y+h-1.
struct Box {
    int x = 0, y = 0, w = 0, h = 0;
    int centre_x() const { return x + w / 2; }
    int centre_y() const { return y + h / 2; }
    bool holds(int px, int py) const { return px >= x && px < x + w && py >= y && py < y + h; }
};

// A part of the screen (or all of it) whose top-left pixel is (left, top).
struct Image {
    int left = 0, top = 0, width = 0, height = 0;
    std::vector<std::uint32_t> pixels;  // row by row

    // The pixel at screen point (x, y), which must lie in the image.
    std::uint32_t at(int x, int y) const {
        return pixels[static_cast<std::size_t>(y - top) * static_cast<std::size_t>(width) +
                      static_cast<std::size_t>(x - left)];
    }
    // Pixels of `rgb` inside `box` (clipped to the image).
    int count(const Box& box, std::uint32_t rgb) const;
    // Pixels other than black outside all of `boxes`.
    int lit_outside(const std::vector<Box>& boxes) const;
    bool operator==(const Image&) const = default;
};

// Writes `image` as an 8-bit RGB PNG; false on failure.
bool save_png(const Image& image, const std::string& path);

}  // namespace xtest
