// The seat's pointer: moves and left presses in the window's own pixels,
// handed to the input queue through the picture's placement, and the
// theme's arrow shown over the window at the output's scale.
#pragma once

#include <wayland-client.h>
#include <wayland-cursor.h>

#include <cstdint>
#include <functional>

namespace gfx::wl {

class Pointer {
public:
    ~Pointer() { release(); }
    // `push` receives the pointer's place in surface coordinates (a move,
    // or a press where it was made); `scale` gives the arrow's scale.
    struct Hooks {
        std::function<void(double sx, double sy, bool press)> push;
        std::function<int()> scale;
    };
    void attach(wl_seat* seat, std::uint32_t seat_version, wl_compositor* compositor, wl_shm* shm, Hooks hooks);
    void release();
    // The window may have a new scale: the arrow is made again at the
    // next catch_up() where it has another.
    void rescale();
    // Shows the arrow the pointer needs over the window, if it lacks it:
    // called once a frame is shown, so that loading the theme (67 ms at
    // 2x) never holds a frame back.
    void catch_up();

private:
    static void enter(void*, wl_pointer*, std::uint32_t serial, wl_surface*, wl_fixed_t x, wl_fixed_t y);
    static void leave(void*, wl_pointer*, std::uint32_t, wl_surface*);
    static void motion(void*, wl_pointer*, std::uint32_t, wl_fixed_t x, wl_fixed_t y);
    static void button(void*, wl_pointer*, std::uint32_t, std::uint32_t, std::uint32_t button, std::uint32_t state);
    static void axis(void*, wl_pointer*, std::uint32_t, std::uint32_t, wl_fixed_t) {}
    static void frame(void*, wl_pointer*);
    static void axis_source(void*, wl_pointer*, std::uint32_t) {}
    static void axis_stop(void*, wl_pointer*, std::uint32_t, std::uint32_t) {}
    static void axis_discrete(void*, wl_pointer*, std::uint32_t, std::int32_t) {}
    void show_arrow();
    // A move to (x, y), handed on at the frame's end (at once without frames).
    void moved_to(wl_fixed_t x, wl_fixed_t y);

    wl_pointer* pointer_ = nullptr;
    bool frames_ = false;  // the seat groups events into frames
    wl_compositor* compositor_ = nullptr;
    wl_shm* shm_ = nullptr;
    Hooks hooks_;
    wl_surface* arrow_ = nullptr;
    wl_cursor_theme* theme_ = nullptr;
    int theme_scale_ = 0;
    std::uint32_t serial_ = 0;
    bool inside_ = false;
    bool stale_ = false;  // the arrow to show at the next catch_up()
    double x_ = 0, y_ = 0;
    bool moved_ = false;
};

}  // namespace gfx::wl
