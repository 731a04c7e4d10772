// The monitors the game's window lives on: the one it opens on, full screen
// there, and keeping it full screen on its monitor when monitors change size with no window
// manager to do it.
#pragma once

#include <SDL.h>
#include <X11/Xlib.h>
#include <X11/extensions/Xrandr.h>

namespace gfx::sdl {

// Sets _NET_WM_STATE_FULLSCREEN on a window not yet shown, the way a window
// asks for full screen from its first appearance: the window manager keeps
// it full screen on whichever monitor it is on.
void ask_for_full_screen(::Display* x, ::Window x_window);

// The SDL display that holds the pointer (the first when none does), where
// a new window belongs, as window managers place new windows.
int display_under_pointer();

// Watches the X screen's monitors (RandR) for changes of size or place.
class MonitorWatch {
public:
    // Starts watching on SDL's connection `x` for the newly opened
    // `window`; SDL hands the server's events over as SDL_SYSWMEVENT from
    // now on.
    void start(::Display* x, ::Window window);
    // Whether `event`, handed over by SDL, says that the monitors changed;
    // it also brings Xlib's idea of the screen's size up to date.
    bool changed(const SDL_Event& event) const;
    // With no window manager running, moves and sizes `window` over its
    // monitor (the one it was last fitted to while that is still there,
    // else the one under most of it), so that it stays full screen there.
    // A window manager keeps its full-screen windows on their monitors itself.
    void refit();

private:
    // The monitor of the window standing at `box`, found and remembered;
    // null when there is none.
    const XRRMonitorInfo* find(const XRRMonitorInfo* monitors, int count, const XRectangle& box);

    ::Display* x_ = nullptr;
    ::Window window_ = 0;
    int event_base_ = -1;  // RandR's first event, -1 without RandR
    Atom monitor_ = None;  // the name of the monitor last fitted to
};

}  // namespace gfx::sdl
