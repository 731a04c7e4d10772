// The pointer over the window: the desktop's cursor theme's arrow (through
// xcb-cursor, which reads the theme and size the desktop set).
#pragma once

#include <xcb/xcb.h>

namespace gfx::x11 {

// Gives `window` the theme's arrow; the server's own cursor stays where no
// theme can be read.
void show_arrow(xcb_connection_t* c, xcb_screen_t* screen, xcb_window_t window);

}  // namespace gfx::x11
