// Polling the X screen for the driver, and the bare reference window.
#include "screen_polls.h"

#include <algorithm>
#include <thread>

// Xlib last: its macros (None, Bool, Status) clash with other headers.
#include <X11/Xlib.h>

namespace perf {
namespace {

using Clock = std::chrono::steady_clock;

// A short breath between two looks, so the reading does not crowd the
// server that the measured window is talking to.
void breathe() { std::this_thread::sleep_for(std::chrono::microseconds(200)); }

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

bool has_colour(const xtest::Screen& screen, const Box& box, std::uint32_t colour) {
    const xtest::Image image = screen.grab(box);
    return std::find(image.pixels.begin(), image.pixels.end(), colour) != image.pixels.end();
}

bool wait_pixel(const xtest::Screen& screen, int x, int y, std::uint32_t colour, std::chrono::milliseconds limit) {
    return poll_until(limit, [&] { return screen.pixel(x, y) == colour; });
}

bool wait_colour(const xtest::Screen& screen, const Box& box, std::uint32_t colour, std::chrono::milliseconds limit) {
    return poll_until(limit, [&] { return has_colour(screen, box, colour); });
}

bool wait_no_colour(const xtest::Screen& screen, const Box& box, std::uint32_t colour,
                    std::chrono::milliseconds limit) {
    return poll_until(limit, [&] { return !has_colour(screen, box, colour); });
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
    for (;;) XNextEvent(dpy, &event);
}

}  // namespace perf
