// The screen's monitors as RandR 1.5 reports them (a monitor set with
// `xrandr --setmonitor` over part of an output counts as one, as window
// managers count it), or the whole screen as one where RandR cannot tell:
// the one a window opens on, and the one it belongs to after a change.
#pragma once

#include <xcb/randr.h>
#include <xcb/xcb.h>

#include <vector>

#include "graphics/display.h"

namespace gfx::x11 {

struct Monitor {
    xcb_atom_t name = 0;
    Rect box;
};

class Connection;

class Monitors {
public:
    // Asks the server for the monitors now (one round trip).
    void query(const Connection& connection) { take(connection, ask(connection)); }
    // The same in two halves, the question sent with others: ask() where
    // the server offers RandR, take() once its version is known.
    xcb_randr_get_monitors_cookie_t ask(const Connection& connection) const;
    void take(const Connection& connection, xcb_randr_get_monitors_cookie_t asked);
    // The monitor holding the point (the first when none does).
    const Monitor* under(int x, int y) const;
    // The monitor of a window standing at `box`: the one it was last fitted
    // to while that is still there, else the one under most of it; it is
    // remembered. Null when there is none.
    const Monitor* of_window(const Rect& box);

private:
    std::vector<Monitor> list_;
    xcb_atom_t fitted_ = 0;  // the name of the monitor last fitted to
};

}  // namespace gfx::x11
