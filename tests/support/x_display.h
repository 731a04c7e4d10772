// A private X server (Xvfb) for one test, and our own connection to a server.
// Through it the screen is read back, the pointer and keys are driven with
// XTest, and a program's window is found, measured, covered, asked to close
// and watched.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <sys/types.h>

#include "image.h"
#include "process.h"

struct _XDisplay;  // Xlib's Display, kept out of the tests' headers

namespace xtest {

using namespace std::chrono_literals;

// Polls `ready` until it holds or `patience` has passed; true if it held.
// The patience is generous: on a machine loaded far beyond its cores a
// picture can take seconds to change, and a wait that holds costs no more.
template <typename Ready>
bool eventually(Ready ready, std::chrono::milliseconds patience = 10s) {
    const auto until = std::chrono::steady_clock::now() + patience;
    for (;;) {
        if (ready()) return true;
        if (std::chrono::steady_clock::now() >= until) return false;
        std::this_thread::sleep_for(5ms);
    }
}

// Starts the X server of `args`, which hand it descriptor 3 for its display
// number (-displayfd 3), into `server`; returns ":N" once it takes clients,
// or empty when it ended or said nothing within `patience`.
std::string start_server(std::vector<std::string> args, std::unique_ptr<Process>& server,
                         std::chrono::milliseconds patience);

// Whether display number `n` is free: no lock file, no socket file and no
// server on its abstract socket. An X server started on a number whose
// socket file another server holds without a lock file (one started with
// another /tmp, or whose lock was cleaned away) takes that file over: the
// other server's clients would reach ours, and it loses its socket for good.
bool display_free(int n);

// Starts the server that `args` gives for a display ":N" on the first free
// display number from `first` on; a number taken meanwhile (its server ends
// at once) is passed over. Returns ":N", or empty when none started.
std::string start_on_free_display(int first, const std::function<std::vector<std::string>(const std::string&)>& args,
                                  std::unique_ptr<Process>& server, std::chrono::milliseconds patience);

// Xvfb with one screen of width x height at `depth` bits, on a free display
// number, so parallel tests never meet. Stopped when this goes.
class XServer {
public:
    // Where its clients reach it: a local socket, or TCP alone on the
    // loopback with no MIT-SHM, as a remote display (ssh -X) is reached.
    enum class Reach { local, remote };
    XServer(int width, int height, int depth = 24, Reach reach = Reach::local);
    ~XServer();
    XServer(const XServer&) = delete;
    XServer& operator=(const XServer&) = delete;

    // ":N" ("127.0.0.1:N" when remote), or empty when no server could be
    // started.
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
    // Pixels are 0xRRGGBB whatever the screen's depth: a channel of fewer
    // bits stands in the high bits of its byte (0x1F of 5 bits as 0xF8).
    // One pixel; off_screen when (x, y) is not on the screen.
    static constexpr std::uint32_t off_screen = 0xFF000000u;
    std::uint32_t pixel(int x, int y) const;

    // The pointer, the left button and keys, as a player's hand would.
    void move(int x, int y) const;
    void left_click() const;
    // A move and a click in one flush, as touchpad taps, touch screens and
    // remote desktops deliver them.
    void move_and_click(int x, int y) const;
    void key(const char* keysym_name) const;  // "Escape", "Up", "5", ...
    // Keys held down together, in this order, then let go: {"Super_L", "Shift_L", "Right"}.
    void chord(const std::vector<const char*>& keysym_names) const;
    // Switches NumLock on or off, whatever an earlier test left it at.
    void set_num_lock(bool on) const;
    // Waits until a window manager takes the windows mapped from now on;
    // false if none does within `patience`. Owning WM_S0 is not enough:
    // openbox owns it tens of milliseconds (more on a busy machine) before
    // it takes windows, and a window mapped meanwhile is never shown.
    bool window_manager_ready(std::chrono::milliseconds patience = 10s) const;

    // The mapped top-level window of process `pid`, waiting for it a while.
    std::optional<WindowId> window_of(pid_t pid, std::chrono::milliseconds patience = 5s) const;
    std::string title(WindowId window) const;
    // Where `window` stands on the screen and how big it is.
    Box box_of(WindowId window) const;
    // Whether `window` carries `state` in its _NET_WM_STATE, which a window
    // manager reads when the window first appears.
    bool has_state(WindowId window, const char* state) const;
    // The 32-bit items of the CARDINAL property `property` of `window`;
    // empty when it has none.
    std::vector<unsigned long> cardinals(WindowId window, const char* property) const;
    void focus(WindowId window) const;
    // What the close box or Alt+F4 sends through the window manager.
    void request_close(WindowId window) const;

    // A plain white window over `area`, above the others and out of any
    // window manager's hands; gone again with uncover().
    WindowId cover(const Box& area) const;
    void uncover(WindowId cover) const;

    // The X server's screen saver: it starts after `seconds` without input,
    // unless a program holds it off; whether it is on now.
    void set_screen_saver(int seconds) const;
    bool screen_saver_on() const;

    // Acts from now on as a window manager that has lost the windows it was
    // asked to show (openbox loses those mapped while it starts): it owns
    // WM_S0 and takes the map requests, and maps nothing.
    void lose_maps() const;
    // The window of the next map request taken so, waiting a while for it.
    std::optional<WindowId> lost_map(std::chrono::milliseconds patience = 10s) const;

    // From now on, remember whether any window gets mapped.
    void watch_maps() const;
    bool saw_map() const;

private:
    friend class FrameLog;  // watches the screen on a connection of its own

    std::string name_;
    _XDisplay* dpy_ = nullptr;
};

}  // namespace xtest
