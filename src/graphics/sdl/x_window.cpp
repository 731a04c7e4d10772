// The window's requests of the X server beyond SDL (see x_window.h).
#include "graphics/sdl/x_window.h"

#include <SDL_syswm.h>
#include <X11/extensions/XInput2.h>

#include <initializer_list>
#include <string>

namespace gfx::sdl {

// Makes its requests straight to Xlib, on the connection and window that SDL opened. x11_of hands
// out both and writes its outputs only when it returns true, so the other functions, which use
// them unchecked, depend on that result. The display stays SDL's and is not closed here.
bool x11_of(SDL_Window* window, ::Display*& x, ::Window& x_window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) {
        return false;
    }
    x = info.info.x11.display;
    x_window = info.info.x11.window;
    return true;
}

bool window_manager_running(::Display* x) {
    const std::string name = "WM_S" + std::to_string(DefaultScreen(x));
    return XGetSelectionOwner(x, XInternAtom(x, name.c_str(), False)) != None;
}

void paint_black_when_exposed(::Display* x, ::Window x_window) {
    XSetWindowBackground(x, x_window, BlackPixel(x, DefaultScreen(x)));
}

void stop_raw_pointer_events(::Display* x) {
    int opcode = 0, first_event = 0, first_error = 0;
    if (XQueryExtension(x, "XInputExtension", &opcode, &first_event, &first_error) == False) {
        return;
    }
    int count = 0;
    XIEventMask* masks = XIGetSelectedEvents(x, DefaultRootWindow(x), &count);
    if (masks == nullptr) {
        return;
    }
    for (int k = 0; k < count; ++k) {
        for (const int raw : {XI_RawMotion, XI_RawButtonPress, XI_RawButtonRelease}) {
            // An event type is one bit of the mask: XI_RawMotion is 17, so it sits in byte 17 >> 3
            // = 2 at bit 17 & 7 = 1. The length test keeps a short mask from being indexed past
            // its end.
            if (raw < masks[k].mask_len * 8) {
                unsigned char& bits = masks[k].mask[raw >> 3];
                bits = static_cast<unsigned char>(bits & ~(1u << (raw & 7)));
            }
        }
    }
    XISelectEvents(x, DefaultRootWindow(x), masks, count);
    XFree(masks);
}

}  // namespace gfx::sdl
