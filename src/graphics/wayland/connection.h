// The connection to the Wayland compositor and the globals the window uses:
// compositor, shared memory, xdg-shell, the seat, the outputs, and where
// offered the viewporter and fractional scale.
#pragma once

#include <wayland-client.h>

#include <cstdint>
#include <functional>

#include "graphics/wayland/outputs.h"

struct xdg_wm_base;
struct wp_viewporter;
struct wp_fractional_scale_manager_v1;

namespace gfx::wl {

// A connection to the compositor on WAYLAND_DISPLAY (the default socket when
// that is not set) that has answered a round trip, or null when none
// answers.
wl_display* answering_compositor();

class Connection {
public:
    ~Connection() { close(); }
    // Connects (or takes `answered`, from answering_compositor()) and
    // learns the globals and the outputs' descriptions; false when no
    // compositor answers or it lacks what the window needs.
    bool open(wl_display* answered = nullptr);
    void close();
    bool is_open() const { return display != nullptr; }
    // Sends what is queued; false when the connection is lost.
    bool flush();
    // Takes in what the compositor sent: with `read`, what waits on the
    // socket, without blocking; then runs the handlers. False when lost.
    bool dispatch(bool read);
    // Blocks until the socket, `extra` (each -1 for none) or `timeout_ms`
    // (-1: none) wakes it, then dispatches; `timed_out` tells whether
    // nothing woke it. False when lost.
    bool wait(int extra1, int extra2, int timeout_ms, bool* timed_out = nullptr);
    // Waits for the compositor's answer to everything sent so far.
    bool roundtrip();

    wl_display* display = nullptr;
    wl_registry* registry = nullptr;
    wl_compositor* compositor = nullptr;
    wl_shm* shm = nullptr;
    xdg_wm_base* wm_base = nullptr;
    wl_seat* seat = nullptr;
    std::uint32_t seat_version = 0;
    wp_viewporter* viewporter = nullptr;
    wp_fractional_scale_manager_v1* fractional = nullptr;
    Outputs outputs;
    // The seat's keyboard and pointer came or went.
    std::function<void(std::uint32_t capabilities)> on_seat;
};

}  // namespace gfx::wl
