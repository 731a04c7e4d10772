// The game's X window: made unmapped with everything a window manager reads
// when it first appears (title, class, process, close and ping protocols,
// icon, borderless full screen over its monitor), mapped once its first
// picture is drawn, and black wherever the server exposes it once that
// picture is out.
#pragma once

#include <xcb/xcb.h>

#include <span>
#include <string>

#include "graphics/display.h"
#include "graphics/x11/connection.h"

namespace gfx::x11 {

class Window {
public:
    // Makes the window at `box` (root pixels); false when the server
    // refuses. A full-screen window asks the window manager for full screen
    // from its first appearance; another keeps its size. `identity` gives
    // its class where the program's name cannot be read, and its icon.
    bool make(Connection& connection, const Rect& box, bool full_screen, const std::string& title,
              const WindowIdentity& identity);
    // Destroys it, where the connection still stands.
    void destroy();
    xcb_window_t id() const { return id_; }
    const Rect& box() const { return box_; }
    // The server moved or sized it (ConfigureNotify): where it is now.
    void configured(const Rect& box) { box_ = box; }
    void map();
    bool map_asked() const { return map_asked_; }
    // From now on the server paints it black wherever it exposes it (it is
    // covered and shown again, sized), before the picture comes again.
    void paint_black_when_exposed();
    // Moves and sizes it over `box` (with no window manager to do it).
    void place(const Rect& box);

private:
    void set_properties(bool full_screen, const std::string& title, const std::string& app_id);
    void set_icon(std::span<const unsigned char> png);

    Connection* connection_ = nullptr;
    xcb_window_t id_ = 0;
    xcb_colormap_t colormap_ = 0;
    Rect box_;
    bool map_asked_ = false;
};

}  // namespace gfx::x11
