// The pointer (see pointer.h).
#include "graphics/wayland/pointer.h"

#include <linux/input-event-codes.h>

#include <cstdlib>
#include <utility>

#include "graphics/let_go.h"

namespace gfx::wl {

// Passes pointer moves and left presses to the push hook and shows the theme's arrow over the
// window. Motion only stores the position and sets moved_; frame() then pushes the latest one, so
// several moves in a frame become one. The arrow is drawn at the scale the hook gives, and
// rescale() redraws it when that changes. A second attach does nothing until release().
void Pointer::attach(wl_seat* seat, std::uint32_t seat_version, wl_compositor* compositor, wl_shm* shm, Hooks hooks) {
    if (pointer_ != nullptr) return;
    static const wl_pointer_listener listener = {enter, leave, motion, button, axis,
                                                 frame, axis_source, axis_stop, axis_discrete,
                                                 [](void*, wl_pointer*, std::uint32_t, std::int32_t) {}};
    compositor_ = compositor;
    shm_ = shm;
    hooks_ = std::move(hooks);
    frames_ = seat_version >= 5;
    pointer_ = wl_seat_get_pointer(seat);
    wl_pointer_add_listener(pointer_, &listener, this);
}

void Pointer::release() {
    let_go(pointer_, wl_pointer_destroy);
    let_go(arrow_, wl_surface_destroy);
    let_go(theme_, wl_cursor_theme_destroy);
    theme_scale_ = 0;
    inside_ = false;
    stale_ = false;
}

void Pointer::show_arrow() {
    const int scale = hooks_.scale ? hooks_.scale() : 1;
    // Loading a theme reads files, so it is kept until the scale changes. At scale 2 the default
    // size of 24 loads as 48 pixels.
    if (theme_ == nullptr || theme_scale_ != scale) {
        if (theme_ != nullptr) wl_cursor_theme_destroy(theme_);
        int size = 24;
        if (const char* wanted = std::getenv("XCURSOR_SIZE"); wanted != nullptr && std::atoi(wanted) > 0) {
            size = std::atoi(wanted);
        }
        theme_ = wl_cursor_theme_load(std::getenv("XCURSOR_THEME"), size * scale, shm_);
        theme_scale_ = scale;
    }
    wl_cursor* cursor = theme_ != nullptr ? wl_cursor_theme_get_cursor(theme_, "left_ptr") : nullptr;
    if (cursor == nullptr && theme_ != nullptr) cursor = wl_cursor_theme_get_cursor(theme_, "default");
    if (cursor == nullptr || cursor->image_count == 0) {
        // No theme at all: the compositor's own arrow, whatever it is.
        return;
    }
    wl_cursor_image* image = cursor->images[0];
    // The buffer belongs to the theme and must not be destroyed here.
    wl_buffer* buffer = wl_cursor_image_get_buffer(image);
    if (buffer == nullptr) return;
    if (arrow_ == nullptr) arrow_ = wl_compositor_create_surface(compositor_);
    wl_surface_set_buffer_scale(arrow_, scale);
    wl_surface_attach(arrow_, buffer, 0, 0);
    wl_surface_damage(arrow_, 0, 0, static_cast<std::int32_t>(image->width), static_cast<std::int32_t>(image->height));
    wl_surface_commit(arrow_);
    // The hotspot is given in surface units, not image pixels: 8 at scale 2 becomes 4. The serial
    // must be that of the latest enter event.
    wl_pointer_set_cursor(pointer_, serial_, arrow_, static_cast<std::int32_t>(image->hotspot_x) / scale,
                          static_cast<std::int32_t>(image->hotspot_y) / scale);
}

void Pointer::rescale() {
    if (hooks_.scale && hooks_.scale() != theme_scale_) stale_ = true;
}

void Pointer::catch_up() {
    if (!inside_ || !stale_) return;
    stale_ = false;
    show_arrow();
}

void Pointer::enter(void* data, wl_pointer*, std::uint32_t serial, wl_surface*, wl_fixed_t x, wl_fixed_t y) {
    auto* p = static_cast<Pointer*>(data);
    p->serial_ = serial;
    p->inside_ = true;
    p->stale_ = true;
    p->moved_to(x, y);
}

void Pointer::leave(void* data, wl_pointer*, std::uint32_t, wl_surface*) {
    auto* p = static_cast<Pointer*>(data);
    p->inside_ = false;
    p->stale_ = false;
}

void Pointer::motion(void* data, wl_pointer*, std::uint32_t, wl_fixed_t x, wl_fixed_t y) {
    static_cast<Pointer*>(data)->moved_to(x, y);
}

void Pointer::moved_to(wl_fixed_t x, wl_fixed_t y) {
    x_ = wl_fixed_to_double(x);
    y_ = wl_fixed_to_double(y);
    moved_ = true;
    // Seats below version 5 send no frame events, so each move is delivered at once.
    if (!frames_) frame(this, nullptr);
}

void Pointer::button(void* data, wl_pointer*, std::uint32_t, std::uint32_t, std::uint32_t button, std::uint32_t state) {
    auto* p = static_cast<Pointer*>(data);
    // Releases and the other buttons are dropped.
    if (button != BTN_LEFT || state != WL_POINTER_BUTTON_STATE_PRESSED) return;
    // The moves of this frame come first, as they were made.
    frame(data, nullptr);
    p->hooks_.push(p->x_, p->y_, true);
}

void Pointer::frame(void* data, wl_pointer*) {
    auto* p = static_cast<Pointer*>(data);
    if (!p->moved_) return;
    // Cleared so that the frame event after a press does not push the same move again.
    p->moved_ = false;
    p->hooks_.push(p->x_, p->y_, false);
}

}  // namespace gfx::wl
