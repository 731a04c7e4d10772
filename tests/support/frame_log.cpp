// The pictures a screen goes through (see frame_log.h).
#include "frame_log.h"

#include <poll.h>

// Xlib last: its macros (None, Bool, Status) clash with other headers.
#include <X11/Xlib.h>
#include <X11/extensions/Xdamage.h>

namespace xtest {

FrameLog::FrameLog(const std::string& display) : screen_(display) {
    if (!screen_.ok()) return;
    Display* dpy = screen_.dpy_;
    int error_base = 0;
    if (XDamageQueryExtension(dpy, &damage_event_, &error_base) == False) return;
    int major = 1, minor = 1;
    XDamageQueryVersion(dpy, &major, &minor);
    // One event each time the damage goes from none to some: taken away as
    // each picture is read.
    damage_ = XDamageCreate(dpy, DefaultRootWindow(dpy), XDamageReportNonEmpty);
    XSync(dpy, False);
}

FrameLog::~FrameLog() {
    if (damage_ != 0) XDamageDestroy(screen_.dpy_, damage_);
}

bool FrameLog::take_changes() {
    Display* dpy = screen_.dpy_;
    bool changed = false;
    XEvent event;
    while (XPending(dpy) > 0) {
        XNextEvent(dpy, &event);
        if (event.type == damage_event_ + XDamageNotify) changed = true;
    }
    return changed;
}

bool FrameLog::record_until(const Box& area, const std::function<bool(const Image&)>& done,
                            std::chrono::milliseconds patience) {
    if (!ok()) return false;
    Display* dpy = screen_.dpy_;
    const auto until = std::chrono::steady_clock::now() + patience;
    for (;;) {
        if (take_changes()) {
            // Held, the damage so far is taken away and the picture read:
            // every drawing after it comes as a new change.
            XGrabServer(dpy);
            XDamageSubtract(dpy, damage_, 0, 0);
            XSync(dpy, False);
            take_changes();
            frames_.push_back(screen_.grab(area));
            XUngrabServer(dpy);
            XFlush(dpy);
            if (done(frames_.back())) return true;
            continue;
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
        if (left.count() <= 0) return false;
        pollfd wake{ConnectionNumber(dpy), POLLIN, 0};
        poll(&wake, 1, static_cast<int>(left.count()) + 1);
    }
}

}  // namespace xtest
