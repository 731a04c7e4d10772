// Choosing the window's monitor and following changes of the monitors.
#include "graphics/sdl/monitors.h"

#include <SDL_syswm.h>
#include <X11/Xatom.h>

#include <algorithm>

#include "graphics/sdl/x_window.h"

namespace gfx::sdl {

// Puts a new window on the monitor under the pointer and keeps it covering a monitor later. The
// full-screen request is a window property, set before the window is shown. After that
// MonitorWatch::start() must run first: it subscribes to RandR events, which changed() then
// recognises among SDL's events, and refit() moves the window when no window manager runs. start()
// and refit() both choose through find(), which remembers the monitor's name, so a reordered
// monitor list doesn't change the choice.
void ask_for_full_screen(::Display* x, ::Window x_window) {
    const Atom state = XInternAtom(x, "_NET_WM_STATE", False);
    const Atom full_screen = XInternAtom(x, "_NET_WM_STATE_FULLSCREEN", False);
    // Appending keeps any states already in the property; replacing would drop them.
    XChangeProperty(x, x_window, state, XA_ATOM, 32, PropModeAppend,
                    reinterpret_cast<const unsigned char*>(&full_screen), 1);
}

int display_under_pointer() {
    int x = 0, y = 0;
    SDL_GetGlobalMouseState(&x, &y);
    const SDL_Point pointer{x, y};
    const int count = SDL_GetNumVideoDisplays();
    for (int index = 0; index < count; ++index) {
        SDL_Rect bounds{};
        // The right and bottom edges are exclusive: with two 1920-wide monitors side by side, x =
        // 1920 belongs to the second.
        if (SDL_GetDisplayBounds(index, &bounds) == 0 && SDL_PointInRect(&pointer, &bounds) == SDL_TRUE) {
            return index;
        }
    }
    return 0;
}

namespace {

// Length shared by two ranges: 0..1920 and 1800..3720 share 120. Clamping at 0 matters because
// find() multiplies two lengths, and two negative ones would make a positive area.
long overlap(int a1, int a2, int b1, int b2) { return std::max(0L, long{std::min(a2, b2)} - std::max(a1, b1)); }

// Where `window` stands on the screen; false when it cannot be asked.
bool place_of(::Display* x, ::Window window, XRectangle& box) {
    XWindowAttributes now{};
    ::Window child = 0;
    int left = 0, top = 0;
    // The attributes give a position relative to the parent, which may be a window manager's
    // frame, so the window's origin is translated to root coordinates.
    if (XGetWindowAttributes(x, window, &now) == 0 ||
        XTranslateCoordinates(x, window, DefaultRootWindow(x), 0, 0, &left, &top, &child) == False) {
        return false;
    }
    box = {static_cast<short>(left), static_cast<short>(top), static_cast<unsigned short>(now.width),
           static_cast<unsigned short>(now.height)};
    return true;
}

}  // namespace

void MonitorWatch::start(::Display* x, ::Window window) {
    x_ = x;
    window_ = window;
    int error_base = 0;
    if (XRRQueryExtension(x_, &event_base_, &error_base) == False) {
        // With -1, changed() reports false and refit() does nothing.
        event_base_ = -1;
        return;
    }
    // Selected on the window itself: SDL selects what it wants on the root
    // window, again whenever the outputs change.
    XRRSelectInput(x_, window_, RRScreenChangeNotifyMask | RRCrtcChangeNotifyMask);
    // SDL leaves these events off by default, and changed() would never see one.
    SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
    // The monitor it opened on, remembered by name.
    XRectangle box{};
    if (!place_of(x_, window_, box)) return;
    int count = 0;
    if (XRRMonitorInfo* monitors = XRRGetMonitors(x_, DefaultRootWindow(x_), True, &count)) {
        find(monitors, count, box);
        XRRFreeMonitors(monitors);
    }
}

bool MonitorWatch::changed(const SDL_Event& event) const {
    if (event_base_ < 0 || event.type != SDL_SYSWMEVENT || event.syswm.msg == nullptr ||
        event.syswm.msg->subsystem != SDL_SYSWM_X11) {
        return false;
    }
    XEvent& x_event = event.syswm.msg->msg.x11.event;
    if (x_event.type == event_base_ + RRScreenChangeNotify) {
        XRRUpdateConfiguration(&x_event);
        return true;
    }
    // Other RandR notifications may pass too; refit() compares positions and sizes before moving
    // anything.
    return x_event.type == event_base_ + RRNotify;
}

const XRRMonitorInfo* MonitorWatch::find(const XRRMonitorInfo* monitors, int count, const XRectangle& box) {
    // Its own monitor while that is there, else the one under most of the
    // window; a window on none goes to the first.
    const XRRMonitorInfo* best = count > 0 ? &monitors[0] : nullptr;
    long best_area = 0;
    for (int k = 0; k < count; ++k) {
        const XRRMonitorInfo& m = monitors[k];
        if (m.name == monitor_) {
            best = &m;
            break;
        }
        const long area = overlap(box.x, box.x + box.width, m.x, m.x + m.width) *
                          overlap(box.y, box.y + box.height, m.y, m.y + m.height);
        // On equal areas the earlier monitor stays chosen.
        if (area > best_area) {
            best = &m;
            best_area = area;
        }
    }
    if (best != nullptr) monitor_ = best->name;
    // Points into the caller's array, so it is valid only until that is freed.
    return best;
}

void MonitorWatch::refit() {
    if (event_base_ < 0 || window_manager_running(x_)) {
        return;
    }
    XRectangle box{};
    if (!place_of(x_, window_, box)) {
        return;
    }
    int count = 0;
    XRRMonitorInfo* monitors = XRRGetMonitors(x_, DefaultRootWindow(x_), True, &count);
    if (monitors == nullptr) {
        return;
    }
    const XRRMonitorInfo* m = find(monitors, count, box);
    // A window that already fits is left alone, sparing a needless size change.
    if (m != nullptr &&
        (m->x != box.x || m->y != box.y || m->width != box.width || m->height != box.height)) {
        XMoveResizeWindow(x_, window_, m->x, m->y, static_cast<unsigned>(m->width), static_cast<unsigned>(m->height));
        XFlush(x_);
    }
    XRRFreeMonitors(monitors);
}

}  // namespace gfx::sdl
