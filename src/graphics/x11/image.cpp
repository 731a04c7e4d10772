// The window's pixels and their putting (see image.h).
#include "graphics/x11/image.h"

#include <sys/mman.h>
#include <unistd.h>
#include <xcb/shm.h>

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <cstring>

#include "graphics/framebuffer_pages.h"

namespace gfx::x11 {
namespace {

// `bytes` of memory, shared through `fd` when it is not -1.
void* map(std::size_t bytes, int fd) {
    void* data = fd >= 0 ? mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0)
                         : mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    return data == MAP_FAILED ? nullptr : data;
}

// An 8-bit channel value in the bits of `mask`.
std::uint32_t in_mask(std::uint32_t value, std::uint32_t mask) {
    if (mask == 0) return 0;
    const int shift = std::countr_zero(mask);
    const int bits = std::popcount(mask);
    const std::uint32_t v = bits <= 8 ? value >> (8 - bits) : (value << (bits - 8)) | (value >> (16 - bits));
    return (v << shift) & mask;
}

}  // namespace

bool Image::make(Connection& connection, xcb_window_t window, Size size) {
    release();
    connection_ = &connection;
    window_ = window;
    if (gc_ == 0) {
        gc_ = xcb_generate_id(connection.c);
        const std::uint32_t no_exposures = 0;
        xcb_create_gc(connection.c, gc_, window, XCB_GC_GRAPHICS_EXPOSURES, &no_exposures);
        gc_known_ = false;
    }
    size_ = size;
    const std::size_t bytes = static_cast<std::size_t>(size.width) * static_cast<std::size_t>(size.height) * 4;
    if (bytes == 0) return false;
    if (connection.shm && !shm_failed_ && attach(size)) return true;
    drawn_ = {map(bytes, -1), bytes};
    if (drawn_.data == nullptr) return false;
    // Its pages taken at once, by a few threads, not one by one as the
    // layer clears it.
    map_in_pages(drawn_.data, bytes);
    pixels_ = static_cast<std::uint32_t*>(drawn_.data);
    return true;
}

bool Image::attach(Size size) {
    const PixelFormat& format = connection_->format;
    const std::size_t bytes = static_cast<std::size_t>(size.width) * static_cast<std::size_t>(size.height) * 4;
    const std::size_t shared_bytes =
        format.native() ? bytes : std::size_t{format.stride(size.width)} * static_cast<std::size_t>(size.height);
    const int fd = memfd_create("window-pixels", MFD_CLOEXEC);
    if (fd < 0) return false;
    Mapping shared{nullptr, shared_bytes};
    if (ftruncate(fd, static_cast<off_t>(shared_bytes)) != 0 || (shared.data = map(shared_bytes, fd)) == nullptr) {
        ::close(fd);
        return false;
    }
    const std::uint32_t segment = xcb_generate_id(connection_->c);
    // The first segment is checked (a server may refuse them all); later
    // ones go as the first went. The descriptor is xcb's to close.
    if (!shm_checked_) {
        xcb_generic_error_t* error = xcb_request_check(connection_->c, xcb_shm_attach_fd_checked(connection_->c, segment, fd, 0));
        shm_checked_ = true;
        if (error != nullptr) {
            std::free(error);
            munmap(shared.data, shared_bytes);
            shm_failed_ = true;
            return false;
        }
    } else {
        xcb_shm_attach_fd(connection_->c, segment, fd, 0);
    }
    segment_ = segment;
    if (format.native()) {
        drawn_ = shared;
    } else {
        converted_ = shared;
        drawn_ = {map(bytes, -1), bytes};
        if (drawn_.data == nullptr) {
            release();
            return false;
        }
    }
    map_in_pages(drawn_.data, bytes);
    pixels_ = static_cast<std::uint32_t*>(drawn_.data);
    return true;
}

void Image::release() {
    if (segment_ != 0 && connection_ != nullptr && !connection_->lost()) xcb_shm_detach(connection_->c, segment_);
    segment_ = 0;
    for (Mapping* m : {&drawn_, &converted_}) {
        if (m->data != nullptr) munmap(m->data, m->bytes);
        *m = {};
    }
    pixels_ = nullptr;
    size_ = {};
}

void Image::put(const Rect* rects, int count) {
    if (pixels_ == nullptr) return;
    pieces_.fills.clear();
    pieces_.images.clear();
    for (int i = 0; i < count; ++i) {
        const Rect r = clipped(rects[i], size_);
        if (r.w <= 0 || r.h <= 0) continue;
        if (segment_ != 0) {
            put_shared(r);
        } else {
            cut_into_pieces(pixels(), r, pieces_);
        }
    }
    if (segment_ != 0) return;
    put_fills(pieces_.fills);
    for (const Rect& box : pieces_.images) put_pixels(box);
}

void Image::put_shared(const Rect& r) {
    const PixelFormat& format = connection_->format;
    if (!format.native()) {
        const std::uint32_t stride = format.stride(size_.width);
        const int bytes_per_pixel = format.bits_per_pixel / 8;
        for (int y = r.y; y < r.y + r.h; ++y) {
            convert(pixels_ + static_cast<std::ptrdiff_t>(y) * size_.width + r.x, r.w,
                    static_cast<std::uint8_t*>(converted_.data) + static_cast<std::size_t>(y) * stride +
                        static_cast<std::size_t>(r.x * bytes_per_pixel));
        }
    }
    xcb_shm_put_image(connection_->c, window_, gc_, static_cast<std::uint16_t>(size_.width),
                      static_cast<std::uint16_t>(size_.height), static_cast<std::uint16_t>(r.x),
                      static_cast<std::uint16_t>(r.y), static_cast<std::uint16_t>(r.w), static_cast<std::uint16_t>(r.h),
                      static_cast<std::int16_t>(r.x), static_cast<std::int16_t>(r.y), format.depth,
                      XCB_IMAGE_FORMAT_Z_PIXMAP, 0, segment_, 0);
}

void Image::put_pixels(const Rect& r) {
    const PixelFormat& format = connection_->format;
    const std::uint32_t stride = format.stride(r.w);
    // A PutImage request is 24 bytes before its pixels.
    const std::uint32_t room = connection_->max_request_bytes > 24 ? connection_->max_request_bytes - 24 : 0;
    const int band = std::max(1, static_cast<int>(room / stride));
    for (int y0 = r.y; y0 < r.y + r.h; y0 += band) {
        const int rows = std::min(band, r.y + r.h - y0);
        request_.assign(static_cast<std::size_t>(stride) * static_cast<std::size_t>(rows), 0);
        for (int y = 0; y < rows; ++y) {
            convert(pixels_ + static_cast<std::ptrdiff_t>(y0 + y) * size_.width + r.x, r.w,
                    request_.data() + static_cast<std::size_t>(y) * stride);
        }
        xcb_put_image(connection_->c, XCB_IMAGE_FORMAT_Z_PIXMAP, window_, gc_, static_cast<std::uint16_t>(r.w),
                      static_cast<std::uint16_t>(rows), static_cast<std::int16_t>(r.x), static_cast<std::int16_t>(y0), 0,
                      format.depth, static_cast<std::uint32_t>(request_.size()), request_.data());
    }
}

void Image::put_fills(const std::vector<Fill>& fills) {
    // One request per colour (the fills come sorted by colour), as long as
    // the server takes: eight bytes a rectangle.
    const std::size_t most = std::max<std::size_t>(1, (connection_->max_request_bytes - 12) / 8);
    std::vector<xcb_rectangle_t> boxes;
    for (std::size_t k = 0; k < fills.size();) {
        const std::uint32_t color = fills[k].color;
        boxes.clear();
        for (; k < fills.size() && fills[k].color == color && boxes.size() < most; ++k) {
            const Rect& b = fills[k].box;
            boxes.push_back({static_cast<std::int16_t>(b.x), static_cast<std::int16_t>(b.y),
                             static_cast<std::uint16_t>(b.w), static_cast<std::uint16_t>(b.h)});
        }
        const std::uint32_t pixel = server_pixel(color);
        if (!gc_known_ || pixel != gc_color_) {
            xcb_change_gc(connection_->c, gc_, XCB_GC_FOREGROUND, &pixel);
            gc_color_ = pixel;
            gc_known_ = true;
        }
        xcb_poly_fill_rectangle(connection_->c, window_, gc_, static_cast<std::uint32_t>(boxes.size()), boxes.data());
    }
}

std::uint32_t Image::server_pixel(std::uint32_t rgb) const {
    const PixelFormat& f = connection_->format;
    return in_mask(rgb >> 16 & 0xFF, f.red_mask) | in_mask(rgb >> 8 & 0xFF, f.green_mask) |
           in_mask(rgb & 0xFF, f.blue_mask);
}

void Image::convert(const std::uint32_t* from, int width, std::uint8_t* to) const {
    const PixelFormat& f = connection_->format;
    if (f.native()) {
        std::memcpy(to, from, static_cast<std::size_t>(width) * 4);
        return;
    }
    if (tables_for_ != &f) {
        for (std::uint32_t v = 0; v < 256; ++v) {
            red_[v] = in_mask(v, f.red_mask);
            green_[v] = in_mask(v, f.green_mask);
            blue_[v] = in_mask(v, f.blue_mask);
        }
        tables_for_ = &f;
    }
    for (int x = 0; x < width; ++x) {
        const std::uint32_t p = from[x];
        std::uint32_t v = red_[p >> 16 & 0xFF] | green_[p >> 8 & 0xFF] | blue_[p & 0xFF];
        if (f.bits_per_pixel == 16) {
            const auto v16 = static_cast<std::uint16_t>(f.msb_first ? (v >> 8 & 0xFF) | (v << 8 & 0xFF00) : v);
            std::memcpy(to + x * 2, &v16, 2);
        } else {
            if (f.msb_first) v = __builtin_bswap32(v);
            std::memcpy(to + x * 4, &v, 4);
        }
    }
}

}  // namespace gfx::x11
