// A private X server (Xvfb) for one test, and our own connection to it.
// Through it the screen is read back, the pointer and keys are driven with
// XTest, and the game's window is found, asked to close and watched.
#pragma once

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include <sys/types.h>

#include "image.h"
#include "process.h"

struct _XDisplay;  // Xlib's Display, kept out of the tests' headers

namespace e2e {

using namespace std::chrono_literals;

// Polls `ready` until it holds or `patience` has passed; true if it held.
template <typename Ready>
bool eventually(Ready ready, std::chrono::milliseconds patience = 5s) {
    const auto until = std::chrono::steady_clock::now() + patience;
    for (;;) {
        if (ready()) return true;
        if (std::chrono::steady_clock::now() >= until) return false;
        std::this_thread::sleep_for(5ms);
    }
}

// Xvfb with one screen of width x height, on a display number it picks
// itself, so parallel tests never meet. Stopped when this goes.
class XServer {
public:
    XServer(int width, int height);
    ~XServer();
    XServer(const XServer&) = delete;
    XServer& operator=(const XServer&) = delete;

    // ":N", or empty when no server could be started.
    const std::string& name() const { return name_; }

private:
    std::unique_ptr<Process> server_;
    std::string name_;
};

using WindowId = unsigned long;  // an X window

class Screen {
public:
    explicit Screen(const std::string& display);
    ~Screen();
    Screen(const Screen&) = delete;
    Screen& operator=(const Screen&) = delete;

    bool ok() const { return dpy_ != nullptr; }
    const std::string& name() const { return name_; }
    int width() const;
    int height() const;

    Image grab() const;                // the whole screen
    Image grab(const Box& area) const;  // a part of it

    // The pointer, the left button and keys, as a player's hand would.
    void move(int x, int y) const;
    void left_click() const;
    void key(const char* keysym_name) const;  // "Escape", "Up", "5", ...

    // The mapped top-level window of process `pid`, waiting for it a while.
    std::optional<WindowId> window_of(pid_t pid, std::chrono::milliseconds patience = 5s) const;
    std::string title(WindowId window) const;
    void focus(WindowId window) const;
    // What the close box sends through the window manager.
    void request_close(WindowId window) const;

    // From now on, remember whether any window gets mapped.
    void watch_maps() const;
    bool saw_map() const;

private:
    std::string name_;
    _XDisplay* dpy_ = nullptr;
};

}  // namespace e2e
