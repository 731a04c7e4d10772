// Reading the X screen back and sending input events through XTest.
#include "x_screen.h"

#include <thread>

// Xlib last: its macros (None, Bool, Status) clash with other headers.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

namespace perf {
namespace {

using Clock = std::chrono::steady_clock;

::Display* x(void* dpy) { return static_cast<::Display*>(dpy); }

// A short breath between two looks, so the reading does not crowd the
// server that the measured window is talking to.
void breathe() { std::this_thread::sleep_for(std::chrono::microseconds(200)); }

// The condition is tested before the clock, so even a zero limit gets one look. A call can outlast
// `limit` by one look and one 200 µs breath.
template <class Done>
bool poll_until(std::chrono::milliseconds limit, Done done) {
    const auto until = Clock::now() + limit;
    for (;;) {
        if (done()) return true;
        if (Clock::now() >= until) return false;
        breathe();
    }
}

}  // namespace

// A null name makes Xlib read DISPLAY. A failed open leaves `dpy_` null, which ok() reports; the
// other methods hand it to Xlib unchecked, so ok() comes first.
XScreen::XScreen() : dpy_(XOpenDisplay(nullptr)) {}

XScreen::~XScreen() {
    if (dpy_ != nullptr) XCloseDisplay(x(dpy_));
}

int XScreen::width() const { return DisplayWidth(x(dpy_), DefaultScreen(x(dpy_))); }
int XScreen::height() const { return DisplayHeight(x(dpy_), DefaultScreen(x(dpy_))); }

// Copies a 1x1 image of the root window, a full round trip to the server. A missing image yields
// 0, the same value as black.
std::uint32_t XScreen::pixel(int px, int py) const {
    XImage* image = XGetImage(x(dpy_), DefaultRootWindow(x(dpy_)), px, py, 1, 1, AllPlanes, ZPixmap);
    if (image == nullptr) return 0;
    // Keeps the low 24 bits, so a value of 0xFF00AA00 still compares equal to x_green.
    const auto value = static_cast<std::uint32_t>(XGetPixel(image, 0, 0)) & 0xFFFFFFu;
    XDestroyImage(image);
    return value;
}

bool XScreen::has_colour(const Box& box, std::uint32_t colour) const {
    // Both edges belong to the box: left 10 and right 19 give 10 columns.
    const int w = box.right - box.left + 1, h = box.bottom - box.top + 1;
    // The whole box comes over in one request; the XGetPixel calls below then read local memory.
    XImage* image = XGetImage(x(dpy_), DefaultRootWindow(x(dpy_)), box.left, box.top,
                              static_cast<unsigned>(w), static_cast<unsigned>(h), AllPlanes, ZPixmap);
    // No image counts as the colour being absent, which keeps wait_colour polling but satisfies
    // wait_no_colour.
    if (image == nullptr) return false;
    bool found = false;
    // Testing `found` in both loops ends the scan at the first match and still reaches
    // XDestroyImage.
    for (int py = 0; py < h && !found; ++py) {
        for (int px = 0; px < w && !found; ++px) {
            found = (static_cast<std::uint32_t>(XGetPixel(image, px, py)) & 0xFFFFFFu) == colour;
        }
    }
    XDestroyImage(image);
    return found;
}

bool XScreen::wait_pixel(int px, int py, std::uint32_t colour, std::chrono::milliseconds limit) const {
    return poll_until(limit, [&] { return pixel(px, py) == colour; });
}

bool XScreen::wait_colour(const Box& box, std::uint32_t colour, std::chrono::milliseconds limit) const {
    return poll_until(limit, [&] { return has_colour(box, colour); });
}

bool XScreen::wait_no_colour(const Box& box, std::uint32_t colour, std::chrono::milliseconds limit) const {
    return poll_until(limit, [&] { return !has_colour(box, colour); });
}

void XScreen::move(int px, int py) const {
    // Screen -1 means the one the pointer is on, and CurrentTime (0) as the delay sends the event
    // at once.
    XTestFakeMotionEvent(x(dpy_), -1, px, py, CurrentTime);
    // Without the flush the request could sit in Xlib's buffer until a later call sends it.
    XFlush(x(dpy_));
}

// Carries no position, so move() has to come first.
void XScreen::click() const {
    XTestFakeButtonEvent(x(dpy_), 1, True, CurrentTime);
    XTestFakeButtonEvent(x(dpy_), 1, False, CurrentTime);
    XFlush(x(dpy_));
}

// Sends the bare key without modifiers: keysyms that share a key, such as `a` and `A`, give the
// same press.
void XScreen::key(unsigned long keysym) const {
    const KeyCode code = XKeysymToKeycode(x(dpy_), keysym);
    XTestFakeKeyEvent(x(dpy_), code, True, CurrentTime);
    XTestFakeKeyEvent(x(dpy_), code, False, CurrentTime);
    XFlush(x(dpy_));
}

int run_reference_window() {
    ::Display* dpy = XOpenDisplay(nullptr);
    if (dpy == nullptr) return 1;
    const int screen = DefaultScreen(dpy);
    const Window window = XCreateSimpleWindow(dpy, DefaultRootWindow(dpy), 0, 0,
                                              static_cast<unsigned>(DisplayWidth(dpy, screen)),
                                              static_cast<unsigned>(DisplayHeight(dpy, screen)), 0, 0, 0);
    XSelectInput(dpy, window, PointerMotionMask | KeyPressMask | ButtonPressMask | ExposureMask);
    XMapWindow(dpy, window);
    XEvent event;
    // XNextEvent flushes the pending map request before it blocks, so no XFlush is needed. Reading
    // each event keeps the queue from growing.
    for (;;) XNextEvent(dpy, &event);
}

}  // namespace perf
