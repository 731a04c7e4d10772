// The pointer over the window: the desktop's cursor theme's arrow (through
// xcb-cursor, which reads the theme and size the desktop set), and the
// pointer's place in window pixels as the game's logical pixel.
#pragma once

#include <xcb/xcb.h>

#include "graphics/display.h"

namespace gfx::x11 {

// Gives `window` the theme's arrow; the server's own cursor stays where no
// theme can be read.
void show_arrow(xcb_connection_t* c, xcb_screen_t* screen, xcb_window_t window);

// A pointer position in window pixels as the game's logical pixel: the one
// drawn there, through the picture's place on the window.
inline int logical_x(const Placement& p, int window_x) { return p.scale.logical_at(window_x - p.x); }
inline int logical_y(const Placement& p, int window_y) { return p.scale.logical_at(window_y - p.y); }

}  // namespace gfx::x11
