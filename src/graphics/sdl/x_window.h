// What the game's window asks of the X server beyond what SDL does for it.
#pragma once

#include <SDL.h>
#include <X11/Xlib.h>

namespace gfx::sdl {

// SDL's X connection and its X window for `window`; false when SDL does
// not run it on X.
bool x11_of(SDL_Window* window, ::Display*& x, ::Window& x_window);

// Whether a window manager runs on the screen: it owns the WM_Sn selection.
bool window_manager_running(::Display* x);

// The X server paints the window black wherever it is exposed, from its
// mapping on, before anything of the game's arrives.
void paint_black_when_exposed(::Display* x, ::Window x_window);

// Leaves SDL's raw pointer events of the whole screen, taken for a relative
// mouse mode the game never uses: every move of the mouse, over any window,
// would wake the game. Its own window's events are enough.
void stop_raw_pointer_events(::Display* x);

}  // namespace gfx::sdl
