// The window's pixels and their way to the X server. The layer draws
// 0x00RRGGBB pixels of the window's size; where the server offers MIT-SHM
// on a local socket they lie in a segment it reads (the server's own
// format as they are, else converted into a second segment), and only the
// changed rectangles are put. Without it (a remote display) each changed
// rectangle goes over the wire cut into fills and images, converted to the
// server's format, in requests no longer than it takes.
#pragma once

#include <xcb/xcb.h>

#include <cstddef>
#include <cstdint>
#include <vector>

#include "graphics/display.h"
#include "graphics/x11/connection.h"
#include "graphics/x11/pieces.h"

namespace gfx::x11 {

class Image {
public:
    ~Image() { release(); }
    // Pixels of `size` for `window`, black; the old ones are let go. False
    // when no memory can be had.
    bool make(Connection& connection, xcb_window_t window, Size size);
    void release();
    PixelBuffer pixels() const { return {pixels_, size_.width, size_.height, size_.width}; }
    Size size() const { return size_; }
    // Puts the rectangles (window pixels) on the window.
    void put(const Rect* rects, int count);

private:
    struct Mapping {
        void* data = nullptr;
        std::size_t bytes = 0;
    };
    bool attach(Size size);
    void put_shared(const Rect& rect);
    void put_pixels(const Rect& rect);
    void put_fills(const std::vector<Fill>& fills);
    // The pixel of 0x00RRGGBB in the server's format.
    std::uint32_t server_pixel(std::uint32_t rgb) const;
    // Converts `width` pixels into the server's format at `to`.
    void convert(const std::uint32_t* from, int width, std::uint8_t* to) const;

    Connection* connection_ = nullptr;
    xcb_window_t window_ = 0;
    xcb_gcontext_t gc_ = 0;
    std::uint32_t gc_color_ = 0;
    bool gc_known_ = false;
    Size size_;
    std::uint32_t* pixels_ = nullptr;
    Mapping drawn_;          // the layer's pixels
    Mapping converted_;      // the server's format, when shared and not native
    std::uint32_t segment_ = 0;  // the attached segment, 0 without MIT-SHM
    bool shm_checked_ = false;
    bool shm_failed_ = false;
    // The server's bits of each 8-bit channel value, for one format.
    mutable const PixelFormat* tables_for_ = nullptr;
    mutable std::uint32_t red_[256] = {}, green_[256] = {}, blue_[256] = {};
    Pieces pieces_;
    std::vector<std::uint8_t> request_;
};

}  // namespace gfx::x11
