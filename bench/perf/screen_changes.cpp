// Damage reports of a whole X screen (see screen_changes.h).
#include "screen_changes.h"

#include <poll.h>

// Xlib last: its macros (None, Bool, Status) clash with other headers.
#include <X11/Xlib.h>
#include <X11/extensions/Xdamage.h>

namespace perf {

using Clock = std::chrono::steady_clock;

ScreenChanges::ScreenChanges(const std::string& display) {
    dpy_ = XOpenDisplay(display.c_str());
    if (dpy_ == nullptr) return;
    int error_base = 0;
    if (!XDamageQueryExtension(dpy_, &event_base_, &error_base)) {
        XCloseDisplay(dpy_);
        dpy_ = nullptr;
        return;
    }
    // One report for each change while the region is empty; the region is
    // emptied again at each report taken.
    damage_ = XDamageCreate(dpy_, DefaultRootWindow(dpy_), XDamageReportNonEmpty);
    XSync(dpy_, False);
}

ScreenChanges::~ScreenChanges() {
    if (dpy_ == nullptr) return;
    XDamageDestroy(dpy_, damage_);
    XCloseDisplay(dpy_);
}

bool ScreenChanges::take() {
    bool any = false;
    while (XPending(dpy_) > 0) {
        XEvent event;
        XNextEvent(dpy_, &event);
        if (event.type == event_base_ + XDamageNotify) any = true;
    }
    if (any) {
        XDamageSubtract(dpy_, damage_, 0, 0);
        XFlush(dpy_);
    }
    return any;
}

void ScreenChanges::drop() {
    XSync(dpy_, False);
    take();
}

std::optional<Settled> ScreenChanges::settle(Clock::time_point start, std::chrono::milliseconds still,
                                             std::chrono::milliseconds limit) {
    const auto ms = [&](Clock::time_point t) { return std::chrono::duration<double, std::milli>(t - start).count(); };
    std::optional<Settled> seen;
    Clock::time_point last{};
    for (;;) {
        const Clock::time_point now = Clock::now();
        if (seen && now - last >= still) return seen;
        if (now - start > limit) return std::nullopt;
        const auto wait = seen ? still - (now - last) : std::chrono::milliseconds(50);
        pollfd ready{ConnectionNumber(dpy_), POLLIN, 0};
        poll(&ready, 1, static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(wait).count()) + 1);
        if (take()) {
            last = Clock::now();
            if (!seen) seen = Settled{ms(last), 0};
            seen->last_ms = ms(last);
        }
    }
}

}  // namespace perf
