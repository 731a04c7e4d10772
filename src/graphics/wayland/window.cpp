// The window and its buffers (see window.h).
#include "graphics/wayland/window.h"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <numeric>

#include "graphics/framebuffer_pages.h"
#include "graphics/let_go.h"
#include "fractional-scale-v1-client.h"
#include "viewporter-client.h"
#include "xdg-shell-client.h"

namespace gfx::wl {

bool Window::open(Connection& connection, bool full_screen, Size size, const std::string& title,
                  const std::string& app_id, int guess_scale) {
    static const xdg_surface_listener surface_listener = {configure_surface};
    static const xdg_toplevel_listener toplevel_listener = {
        configure_toplevel, close_toplevel, [](void*, xdg_toplevel*, std::int32_t, std::int32_t) {},
        [](void*, xdg_toplevel*, wl_array*) {}};
    static const wl_surface_listener enter_listener = {enter, leave};
    static const wp_fractional_scale_v1_listener fractional_listener = {preferred_scale};
    connection_ = &connection;
    full_screen_ = full_screen;
    asked_ = size;
    buffer_scale_ = std::max(guess_scale, 1);
    if (const Output* out = connection.outputs.first()) mode_ = out->pixels;
    surface_ = wl_compositor_create_surface(connection.compositor);
    wl_surface_add_listener(surface_, &enter_listener, this);
    // The exact pixels at fractional scales: told by the compositor where it
    // offers the fractional scale, else read off the output full screen.
    if (connection.viewporter != nullptr) {
        viewport_ = wp_viewporter_get_viewport(connection.viewporter, surface_);
        if (connection.fractional != nullptr) {
            fractional_ = wp_fractional_scale_manager_v1_get_fractional_scale(connection.fractional, surface_);
            wp_fractional_scale_v1_add_listener(fractional_, &fractional_listener, this);
        }
    }
    xdg_surface_ = xdg_wm_base_get_xdg_surface(connection.wm_base, surface_);
    xdg_surface_add_listener(xdg_surface_, &surface_listener, this);
    toplevel_ = xdg_surface_get_toplevel(xdg_surface_);
    xdg_toplevel_add_listener(toplevel_, &toplevel_listener, this);
    xdg_toplevel_set_title(toplevel_, title.c_str());
    // The desktop entry's name: docks show its icon for the window.
    if (!app_id.empty()) xdg_toplevel_set_app_id(toplevel_, app_id.c_str());
    if (full_screen_) xdg_toplevel_set_fullscreen(toplevel_, nullptr);
    wl_surface_commit(surface_);
    while (!configured_) {
        if (!connection.wait(-1, -1, -1)) return false;
    }
    return true;
}

void Window::close() {
    for (Buffer& b : buffers_) drop(b);
    drop(black_);
    let_go(fractional_, wp_fractional_scale_v1_destroy);
    let_go(viewport_, wp_viewport_destroy);
    let_go(toplevel_, xdg_toplevel_destroy);
    let_go(xdg_surface_, xdg_surface_destroy);
    let_go(surface_, wl_surface_destroy);
    configured_ = false;
    on_.clear();
    scale120_ = 0;
    shown_ = {};
    acked_ = false;
    covered_ = false;
    current_ = 0;
    if (connection_ != nullptr && connection_->is_open()) connection_->flush();
}

Size Window::room() const { return connection_->outputs.most_pixels(on_); }

int Window::whole_scale() const {
    const Size most = room();
    int scale = buffer_scale_;
    if (most.width <= 0 || most.height <= 0) return scale;
    while (scale > 1 && (units_.width * scale > most.width || units_.height * scale > most.height)) --scale;
    return scale;
}

std::uint32_t Window::fraction() const {
    std::uint32_t f = scale120_;
    if (f == 0 && fractional_ != nullptr && full_screen_ && mode_.width > 0 && units_.width > 0) {
        // Not told yet (a compositor tells once the window is on an output):
        // the output's pixels over the window's units, so that the first
        // picture already has the output's own pixels.
        f = static_cast<std::uint32_t>((std::int64_t{mode_.width} * 120 + units_.width / 2) / units_.width);
    }
    const Size most = room();
    if (f == 0 || most.width <= 0 || most.height <= 0 || units_.width <= 0 || units_.height <= 0) return f;
    // The most 120ths whose rounding below gives no more than `pixels`.
    const auto at_most = [](int pixels, int units) {
        return static_cast<std::uint32_t>((std::int64_t{pixels} * 120 + 59) / units);
    };
    return std::min({f, at_most(most.width, units_.width), at_most(most.height, units_.height)});
}

// Tells a fractional scale from a whole one by the sizes. With 3840x2160 pixels, 2560x1440 units
// and a told scale of 2, the shapes match and 3840 lies between 2560 and 5120: true. With
// 1920x1080 units 3840 is not below 3840, so the whole scale stands.
bool Window::scale_read_off() const {
    if (fractional_ != nullptr || viewport_ == nullptr || !full_screen_) return false;
    if (mode_.width <= 0 || mode_.height <= 0 || units_.width <= 0 || units_.height <= 0) return false;
    const std::int64_t w = mode_.width, h = mode_.height, uw = units_.width, uh = units_.height;
    // The window covers the output: its shape, to a pixel.
    if (std::abs(uh * w - h * uw) > uw) return false;
    // The output's scale lies between the whole one told and the one below.
    return w > uw * (buffer_scale_ - 1) && w < uw * buffer_scale_;
}

Scale Window::pixels_per_unit() const {
    if (scale_read_off()) {
        const int g = std::gcd(mode_.width, units_.width);
        return {mode_.width / g, units_.width / g};
    }
    if (const std::uint32_t f = fraction(); f != 0) {
        const auto g = static_cast<int>(std::gcd(f, 120u));
        return {static_cast<int>(f) / g, 120 / g};
    }
    return {whole_scale(), 1};
}

int Window::arrow_scale() const {
    const std::uint32_t f = fraction();
    return f != 0 ? static_cast<int>((f + 119) / 120) : whole_scale();
}

Size Window::pixels() const {
    if (scale_read_off()) return mode_;
    if (const std::uint32_t f = fraction(); f != 0) {
        // The viewport's rounding of the fractional scale.
        return {static_cast<int>((std::int64_t{units_.width} * f + 60) / 120),
                static_cast<int>((std::int64_t{units_.height} * f + 60) / 120)};
    }
    const int scale = whole_scale();
    return {units_.width * scale, units_.height * scale};
}

PixelBuffer Window::buffer() const {
    const Buffer& b = buffers_[current_];
    // The last value is the row length, in pixels and not bytes. Without a buffer the pixels are
    // null and the sizes 0.
    return {b.pixels, b.size.width, b.size.height, b.size.width};
}

bool Window::allocate(Buffer& b, Size size, bool map_in) {
    static const wl_buffer_listener listener = {released};
    const std::size_t bytes = static_cast<std::size_t>(size.width) * static_cast<std::size_t>(size.height) * 4;
    const int fd = memfd_create("window-pixels", MFD_CLOEXEC);
    if (fd < 0) return false;
    if (ftruncate(fd, static_cast<off_t>(bytes)) != 0) {
        ::close(fd);
        return false;
    }
    void* data = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    if (data == MAP_FAILED) {
        ::close(fd);
        return false;
    }
    wl_shm_pool* pool = wl_shm_create_pool(connection_->shm, fd, static_cast<std::int32_t>(bytes));
    b.buffer = wl_shm_pool_create_buffer(pool, 0, size.width, size.height, size.width * 4, WL_SHM_FORMAT_XRGB8888);
    wl_shm_pool_destroy(pool);
    ::close(fd);
    wl_buffer_add_listener(b.buffer, &listener, &b);
    // Its pages taken at once, by a few threads: faulted in one by one as
    // the layer clears it, 33 MB at 3840x2160 cost most of the start.
    if (map_in) map_in_pages(data, bytes);
    b.pixels = static_cast<std::uint32_t*>(data);
    b.bytes = bytes;
    b.size = size;
    b.held = false;
    b.missing.clear();
    b.all_missing = false;
    return true;
}

void Window::drop(Buffer& b) {
    if (b.buffer != nullptr) wl_buffer_destroy(b.buffer);
    if (b.pixels != nullptr) munmap(b.pixels, b.bytes);
    // An emptied slot has null pointers, which is how the other methods know there is no buffer;
    // dropping it again does nothing.
    b = Buffer{};
}

// Pixel pointers taken from buffer() earlier are dead after this, so the caller must ask for the
// buffer again.
void Window::make_buffer() {
    for (Buffer& b : buffers_) drop(b);
    current_ = 0;
    const Size size = pixels();
    if (size.width > 0 && size.height > 0) allocate(buffers_[0], size);
}

bool Window::free_buffer_for_drawing() {
    Buffer& now = buffers_[current_];
    // Only show() sets `held`, so drawing that has not been shown yet sits in a free buffer and
    // stays there; the buffers change places only after a show.
    if (!now.held || now.buffer == nullptr) return false;
    // A release may be waiting on the socket already.
    if (!connection_->dispatch(true)) return false;
    if (!now.held) return false;
    Buffer& other = buffers_[1 - current_];
    if (other.buffer != nullptr && other.size == now.size) {
        // Both held: the compositor lets one go once it has the other.
        while (other.held) {
            // The wait may bring the release of either buffer. If it is this one, drawing goes on
            // in it and nothing needs copying.
            if (!now.held) return false;
            if (!connection_->wait(-1, -1, -1)) return false;
        }
    } else {
        drop(other);
        // Filled whole below, its pages taken as it is.
        if (!allocate(other, now.size, false)) return false;
        other.all_missing = true;
    }
    const std::size_t row = static_cast<std::size_t>(now.size.width);
    if (other.all_missing) {
        copy_into_new_pages(other.pixels, now.pixels, now.bytes);
    } else {
        // The spare is behind by just these rectangles. show() clipped them to the buffer and both
        // buffers have one size, so the row copies stay inside.
        for (const Rect& r : other.missing) {
            for (int y = r.y; y < r.y + r.h; ++y) {
                std::memcpy(other.pixels + y * row + r.x, now.pixels + y * row + r.x,
                            static_cast<std::size_t>(r.w) * 4);
            }
        }
    }
    other.missing.clear();
    other.all_missing = false;
    // The buffer left behind matches this one now; what it comes to lack is noted by show() from
    // here on.
    current_ = 1 - current_;
    return true;
}

bool Window::drop_spare() {
    Buffer& spare = buffers_[1 - current_];
    // A held spare stays, as the compositor may still be reading its memory.
    if (spare.buffer == nullptr || spare.held) return false;
    drop(spare);
    return true;
}

Window::Showing Window::showing() const {
    // The buffer shown over the window's units, whatever its pixels.
    if (fraction() != 0 || scale_read_off()) return {1, units_};
    return {whole_scale(), {-1, -1}};
}

bool Window::show_as(const Showing& way) {
    if (way == shown_) return false;
    if (way.scale != shown_.scale) wl_surface_set_buffer_scale(surface_, way.scale);
    if (viewport_ != nullptr && way.dest != shown_.dest) {
        wp_viewport_set_destination(viewport_, way.dest.width, way.dest.height);
    }
    shown_ = way;
    return true;
}

void Window::show(const Rect* rects, int count) {
    Buffer& b = buffers_[current_];
    if (b.buffer == nullptr) return;
    Buffer& other = buffers_[1 - current_];
    // Shown another way, the whole surface changes.
    const bool whole = show_as(showing()) || rects == nullptr;
    wl_surface_attach(surface_, b.buffer, 0, 0);
    if (whole) wl_surface_damage_buffer(surface_, 0, 0, b.size.width, b.size.height);
    if (rects == nullptr) {
        other.all_missing = true;
    } else {
        for (int i = 0; i < count; ++i) {
            const Rect r = clipped(rects[i], b.size);
            if (r.w <= 0 || r.h <= 0) continue;
            if (!whole) wl_surface_damage_buffer(surface_, r.x, r.y, r.w, r.h);
            if (other.missing.size() >= 32) {
                other.all_missing = true;
            } else {
                other.missing.push_back(r);
            }
        }
    }
    wl_surface_commit(surface_);
    b.held = true;
    acked_ = false;
    covered_ = false;
    connection_->flush();
}

bool Window::show_black() {
    if (viewport_ == nullptr || units_.width <= 0 || units_.height <= 0) return false;
    // Its one pixel never changes, so it is attached again even while held.
    if (black_.buffer == nullptr && !allocate(black_, {1, 1})) return false;
    show_as({1, units_});
    wl_surface_attach(surface_, black_.buffer, 0, 0);
    wl_surface_damage_buffer(surface_, 0, 0, 1, 1);
    wl_surface_commit(surface_);
    acked_ = false;
    covered_ = true;
    return connection_->flush();
}

Window::Due Window::due() const {
    const Buffer& b = buffers_[current_];
    if (!configured_ || b.buffer == nullptr) return Due::nothing;
    if (pixels() != b.size) return Due::new_buffer;
    // Before the first picture, the first picture answers; while the cover
    // is up, the picture being drawn brings the buffer's own scale.
    if (shown_.scale == 0) return Due::nothing;
    if (covered_) return acked_ ? Due::commit : Due::nothing;
    return acked_ || showing() != shown_ ? Due::commit : Due::nothing;
}

void Window::show_again() {
    if (buffers_[current_].buffer == nullptr || shown_.scale == 0) return;
    if (covered_) {
        show_black();
        return;
    }
    if (showing() != shown_) {
        // The same picture over the surface's new size.
        show(nullptr, 0);
        return;
    }
    // A commit alone, which applies the configure acked: a compositor that
    // waits for it (sway) shows nothing new before then.
    wl_surface_commit(surface_);
    acked_ = false;
    connection_->flush();
}

void Window::refresh_scale() {
    int scale = 0;
    Size mode = mode_;
    for (wl_output* output : on_) {
        if (const Output* out = connection_->outputs.find(output); out != nullptr && out->scale > scale) {
            scale = out->scale;
            mode = out->pixels;
        }
    }
    if (scale == 0) {
        // On no output (before the first enter, or between a leave and the
        // next enter while the compositor rearranges its outputs): the last
        // scale while an output still has it, else that of the output a
        // window appears on.
        const Output* likely = connection_->outputs.first();
        if (!connection_->outputs.has_scale(buffer_scale_) && likely != nullptr) {
            scale = likely->scale;
        } else {
            scale = buffer_scale_;
        }
    }
    buffer_scale_ = scale;
    mode_ = mode;
}

void Window::configure_toplevel(void* data, xdg_toplevel*, std::int32_t w, std::int32_t h, wl_array*) {
    // Just kept: the xdg_surface configure that follows ends the sequence and puts the size to
    // use.
    static_cast<Window*>(data)->pending_ = {w, h};
}

void Window::configure_surface(void* data, xdg_surface* surface, std::uint32_t serial) {
    auto* win = static_cast<Window*>(data);
    xdg_surface_ack_configure(surface, serial);
    Size units = win->pending_;
    if (units.width <= 0 || units.height <= 0) {
        // Ours to choose: the plain window's size, or full screen the
        // first output's.
        units = win->asked_;
        if (win->full_screen_) {
            if (const Output* out = win->connection_->outputs.first()) {
                units = {out->pixels.width / std::max(out->scale, 1), out->pixels.height / std::max(out->scale, 1)};
            }
        }
    }
    win->configured_ = true;
    win->acked_ = true;
    win->units_ = units;
}

void Window::close_toplevel(void* data, xdg_toplevel*) {
    auto* win = static_cast<Window*>(data);
    if (win->on_close) win->on_close();
}

void Window::enter(void* data, wl_surface*, wl_output* output) {
    auto* win = static_cast<Window*>(data);
    win->on_.push_back(output);
    win->refresh_scale();
}

void Window::leave(void* data, wl_surface*, wl_output* output) {
    auto* win = static_cast<Window*>(data);
    std::erase(win->on_, output);
    win->refresh_scale();
}

void Window::preferred_scale(void* data, wp_fractional_scale_v1*, std::uint32_t scale) {
    static_cast<Window*>(data)->scale120_ = scale;
}

void Window::released(void* data, wl_buffer*) { static_cast<Buffer*>(data)->held = false; }

}  // namespace gfx::wl
