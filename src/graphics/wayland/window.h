// The game's xdg-shell window and its shared-memory buffers: full screen
// where the compositor puts it (or a plain window of a given size), its
// pixels at the output's own resolution (the output's whole scale, or a
// fractional one through the viewport), and never drawn into
// while the compositor still holds what it shows.
#pragma once

#include <wayland-client.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "graphics/display.h"
#include "graphics/wayland/connection.h"

struct xdg_surface;
struct xdg_toplevel;
struct wp_viewport;
struct wp_fractional_scale_v1;

namespace gfx::wl {

class Window {
public:
    ~Window() { close(); }
    // Makes the window and waits for its first configure. `size` is the
    // plain window's size in surface units, unused full screen;
    // `guess_scale` the buffer scale until the window is on an output.
    bool open(Connection& connection, bool full_screen, Size size, const std::string& title,
              const std::string& app_id, int guess_scale);
    void close();
    bool is_open() const { return surface_ != nullptr; }

    // The pixels the window should have now, and how many of them a
    // surface unit covers (num / den).
    Size pixels() const;
    Scale pixels_per_unit() const;
    int arrow_scale() const;

    // The buffer drawn into; empty before the first make_buffer().
    PixelBuffer buffer() const;
    // A buffer of pixels() as the one drawn into from now on, black; the
    // old ones are let go.
    void make_buffer();
    // Makes the buffer drawn into one the compositor does not hold, with
    // the same picture; true when it changed.
    bool free_buffer_for_drawing();
    // Whether a second buffer is kept; drop_spare() lets it go once the
    // compositor has released it (true when it did).
    bool has_spare() const { return buffers_[1 - current_].buffer != nullptr; }
    bool drop_spare();
    // Shows the rectangles (in buffer pixels) of the buffer drawn into; all
    // of it with a null list.
    void show(const Rect* rects, int count);
    // An output changed its scale or mode: the window on it follows.
    void outputs_changed() { refresh_scale(); }

    // What the compositor's events ask of the window, once all that came
    // are in (so that a new scale told in parts makes one buffer, not one
    // per part): a buffer of other pixels, or a commit of the picture as
    // it is (a configure acked since the last commit, or a new scale or
    // viewport over the same pixels).
    enum class Due { nothing, commit, new_buffer };
    Due due() const;
    // The commit that answers Due::commit, with nothing drawn since (or
    // the black cover again while it is up).
    void show_again();
    // Covers the surface black at once (one pixel through the viewport),
    // while the picture of a new size is drawn; false without a viewport.
    // It stays up until the next show().
    bool show_black();
    bool covered() const { return covered_; }

    // The close request.
    std::function<void()> on_close;

private:
    struct Buffer {
        wl_buffer* buffer = nullptr;
        std::uint32_t* pixels = nullptr;
        std::size_t bytes = 0;
        Size size;
        bool held = false;          // attached and not released yet
        std::vector<Rect> missing;  // changes the other buffer has and this lacks
        bool all_missing = false;
    };
    // A buffer of `size`, its pages mapped in unless it is to be filled whole.
    bool allocate(Buffer& buffer, Size size, bool map_in = true);
    void drop(Buffer& buffer);
    void refresh_scale();
    // How the buffer lies over the surface: its buffer scale, and the
    // viewport's destination (-1 for none).
    struct Showing {
        int scale = 0;
        Size dest;
        bool operator==(const Showing&) const = default;
    };
    Showing showing() const;
    // Sets the buffer scale and viewport for the next commit; true when
    // they change.
    bool show_as(const Showing& way);
    // The most pixels a buffer can use: the largest output the surface is
    // on, or any output while it is on none; 0 where none is known.
    Size room() const;
    // The whole scale the buffer has: the outputs', lowered where the
    // surface's units would have more pixels than room() (a configure for
    // a scale the outputs no longer have).
    int whole_scale() const;
    // The fractional scale in 120ths, told or guessed and held to room();
    // 0 for whole scales.
    std::uint32_t fraction() const;
    // A compositor that never tells the fractional scale (GNOME's, sway)
    // tells the whole one above it and shrinks a buffer drawn at that to
    // the output. Full screen on such an output, the window has the
    // output's own pixels through the viewport instead: true then.
    bool scale_read_off() const;

    static void configure_surface(void*, xdg_surface*, std::uint32_t serial);
    static void configure_toplevel(void*, xdg_toplevel*, std::int32_t w, std::int32_t h, wl_array*);
    static void close_toplevel(void*, xdg_toplevel*);
    static void enter(void*, wl_surface*, wl_output*);
    static void leave(void*, wl_surface*, wl_output*);
    static void preferred_scale(void*, wp_fractional_scale_v1*, std::uint32_t scale);
    static void released(void*, wl_buffer*);

    Connection* connection_ = nullptr;
    wl_surface* surface_ = nullptr;
    xdg_surface* xdg_surface_ = nullptr;
    xdg_toplevel* toplevel_ = nullptr;
    wp_viewport* viewport_ = nullptr;
    wp_fractional_scale_v1* fractional_ = nullptr;
    bool full_screen_ = false;
    bool configured_ = false;
    Size asked_;    // the plain window's size
    Size pending_;  // the latest toplevel configure's size (0: ours to choose)
    Size units_;    // the surface's size in surface units
    int buffer_scale_ = 1;
    std::uint32_t scale120_ = 0;  // the fractional scale, 0 until told
    Size mode_;                   // the pixels of the output it is likely on
    std::vector<wl_output*> on_;  // the outputs the surface is on
    Buffer buffers_[2];
    int current_ = 0;
    Buffer black_;        // one black pixel, made at the first show_black()
    Showing shown_;       // as last committed; scale 0 before the first picture
    bool acked_ = false;  // a configure acked and no commit since
    bool covered_ = false;  // the black cover shown, no picture since
};

}  // namespace gfx::wl
