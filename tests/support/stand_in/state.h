// The stand-in compositor's state and its protocol handlers' entry points,
// touched only on the compositor's own thread.
#pragma once

#include <wayland-server-core.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "support/stand_in/stand_in.h"

namespace xtest::stand_in {

// Requests the game may send that change nothing here.
template <typename... Args>
void ignore(wl_client*, wl_resource*, Args...) {}
inline void destroy(wl_client*, wl_resource* resource) { wl_resource_destroy(resource); }

struct State;

// Every wl_buffer a client made, kept after it is destroyed for the count.
struct BufferRecord {
    State* state = nullptr;
    wl_resource* buffer = nullptr;  // null once destroyed
    wl_listener destroyed{};
    bool elsewhere = false;  // attached to a surface other than the window's (the arrow)
};

// Follows what one client makes.
struct Watch {
    wl_listener listener{};
    State* state = nullptr;
};

struct Surface {
    State* state = nullptr;
    wl_resource* resource = nullptr;
    wl_resource* xdg_surface = nullptr;
    wl_resource* toplevel = nullptr;
    wl_resource* viewport = nullptr;
    wl_resource* fractional = nullptr;
    // Double-buffered state: what the next commit applies.
    bool attached = false;
    wl_resource* pending_buffer = nullptr;
    int pending_scale = 1, scale = 1;
    int pending_dest_w = -1, pending_dest_h = -1, dest_w = -1, dest_h = -1;
    bool configured = false;  // the first configure went out
    bool mapped = false;      // a buffer was shown
    wl_resource* held = nullptr;  // shown and not released yet
};

struct State {
    wl_display* display = nullptr;
    StandInScreen screen;
    Release release = Release::at_once;
    std::string keymap;  // the keyboard's, as text

    std::vector<wl_resource*> outputs, keyboards, pointers;
    std::vector<Surface*> surfaces;
    Surface* window = nullptr;  // the toplevel's surface
    bool pointer_inside = false;
    bool enter_at_next_commit = false;  // the window left the output for a change
    std::vector<std::unique_ptr<BufferRecord>> buffers;
    std::vector<std::unique_ptr<Watch>> watches;

    // What the window showed.
    std::vector<StandInCommit> commits;
    Image picture;
    int most_buffers = 0;  // the window's, alive at one of its commits
    int held_writes = 0;

    // Follows each wl_buffer that `client` makes.
    void watch_buffers(wl_client* client);
    BufferRecord* record_of(wl_resource* buffer);

    // The window's first buffer, or a change: what a compositor tells it.
    void window_mapped();
    // The window onto or off the outputs its client has bound.
    void window_on_outputs(bool on);
    void send_configure();
    void send_preferred_scale();
    void send_output(wl_resource* output);
    void keyboard_enter(wl_resource* keyboard);
    // The tests' hand on the seat.
    void pointer_to(double x, double y);
    void left_click();
    void key(int evdev);
};

// The globals, each offered by its own file.
void offer_compositor(State& state);  // wl_compositor, xdg_wm_base, wp_viewporter, fractional scale
void offer_seat(State& state);        // wl_seat with a keyboard and a pointer
void offer_output(State& state);      // the one wl_output

// A committed buffer's pixels as 0xRRGGBB; false when it is no shm buffer.
bool read_pixels(wl_resource* buffer, Image& into);
// Whether `buffer` still holds the pixels of `image`.
bool same_pixels(wl_resource* buffer, const Image& image);

}  // namespace xtest::stand_in
