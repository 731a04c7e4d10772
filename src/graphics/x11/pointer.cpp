// The pointer's arrow (see pointer.h).
#include "graphics/x11/pointer.h"

#include <xcb/xcb_cursor.h>

namespace gfx::x11 {

void show_arrow(xcb_connection_t* c, xcb_screen_t* screen, xcb_window_t window) {
    xcb_cursor_context_t* context = nullptr;
    if (xcb_cursor_context_new(c, screen, &context) < 0) return;
    const xcb_cursor_t arrow = xcb_cursor_load_cursor(context, "left_ptr");
    if (arrow != XCB_CURSOR_NONE) {
        xcb_change_window_attributes(c, window, XCB_CW_CURSOR, &arrow);
        // The window keeps it; the server frees it with the window.
        xcb_free_cursor(c, arrow);
    }
    xcb_cursor_context_free(context);
}

}  // namespace gfx::x11
