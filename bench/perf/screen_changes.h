// When a program's first picture is complete on an X screen, whoever drew
// it: the X server's Damage reports of every change to the root window and
// all windows on it, taken as they come. The first picture is the last
// change before the screen has stayed still for a while.
#pragma once

#include <chrono>
#include <optional>
#include <string>

struct _XDisplay;

namespace perf {

struct Settled {
    double first_ms = 0;  // the first change after the start
    double last_ms = 0;   // the last change before the screen stayed still
};

class ScreenChanges {
public:
    // Watches X display `display` (a connection of its own, never a relay).
    explicit ScreenChanges(const std::string& display);
    ~ScreenChanges();
    ScreenChanges(const ScreenChanges&) = delete;
    ScreenChanges& operator=(const ScreenChanges&) = delete;
    bool ok() const { return dpy_ != nullptr; }

    // Forgets the changes so far.
    void drop();
    // Waits until the screen has not changed for `still` after a change
    // since `start`; nothing when it never changed or kept changing past
    // `limit`.
    std::optional<Settled> settle(std::chrono::steady_clock::time_point start, std::chrono::milliseconds still,
                                  std::chrono::milliseconds limit);

private:
    // Takes the reports that have come; true when at least one did.
    bool take();

    _XDisplay* dpy_ = nullptr;
    unsigned long damage_ = 0;
    int event_base_ = 0;
};

}  // namespace perf
