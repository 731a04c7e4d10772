// The game's window on a real X display, driven as a player's desktop would:
// full screen, drawing on the screen, keys and clicks with the game's codes,
// the close box, being covered and resized, a HiDPI screen, and no display.
#include <gtest/gtest.h>
// After gtest: Xlib's macros (None, Bool, ...) would break its headers.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// Our environment with DISPLAY set to `display` (or removed when null) and no
// other way for SDL to find a screen.
std::vector<std::string> environment(const char* display) {
    std::vector<std::string> env;
    for (char** e = environ; *e != nullptr; ++e) {
        const std::string entry = *e;
        if (entry.rfind("DISPLAY=", 0) != 0 && entry.rfind("WAYLAND_DISPLAY=", 0) != 0 &&
            entry.rfind("SDL_VIDEODRIVER=", 0) != 0) {
            env.push_back(entry);
        }
    }
    if (display != nullptr) {
        env.push_back(std::string("DISPLAY=") + display);
    }
    return env;
}

std::vector<char*> pointers(std::vector<std::string>& strings) {
    std::vector<char*> out;
    for (auto& s : strings) out.push_back(s.data());
    out.push_back(nullptr);
    return out;
}

// A child process whose standard output and error we read.
class Child {
public:
    // `fd3`, when given, becomes the child's file descriptor 3.
    Child(std::vector<std::string> args, std::vector<std::string> env, int fd3 = -1) {
        int out[2], err[2];
        EXPECT_EQ(pipe2(out, O_CLOEXEC), 0);
        EXPECT_EQ(pipe2(err, O_CLOEXEC), 0);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, out[1], 1);
        posix_spawn_file_actions_adddup2(&actions, err[1], 2);
        if (fd3 >= 0) posix_spawn_file_actions_adddup2(&actions, fd3, 3);
        auto argv = pointers(args);
        auto envp = pointers(env);
        if (posix_spawnp(&pid_, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0) {
            pid_ = -1;
        }
        posix_spawn_file_actions_destroy(&actions);
        ::close(out[1]);
        ::close(err[1]);
        out_ = out[0];
        err_ = err[0];
    }
    ~Child() {
        if (pid_ > 0 && !exited_) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
        ::close(out_);
        ::close(err_);
    }
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;

    bool started() const { return pid_ > 0; }
    pid_t pid() const { return pid_; }

    // The next line of standard output, or nothing if none comes in time.
    std::optional<std::string> line(std::chrono::milliseconds patience = 10s) {
        const auto until = Clock::now() + patience;
        for (;;) {
            if (auto end = buffer_.find('\n'); end != std::string::npos) {
                std::string text = buffer_.substr(0, end);
                buffer_.erase(0, end + 1);
                return text;
            }
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now());
            pollfd p{out_, POLLIN, 0};
            if (left.count() <= 0 || poll(&p, 1, static_cast<int>(left.count())) <= 0) return {};
            char chunk[256];
            const ssize_t n = read(out_, chunk, sizeof chunk);
            if (n <= 0) return {};
            buffer_.append(chunk, static_cast<std::size_t>(n));
        }
    }

    // The exit code, or nothing if the process is still running after `patience`.
    std::optional<int> exit_code(std::chrono::milliseconds patience = 10s) {
        const auto until = Clock::now() + patience;
        while (Clock::now() < until) {
            int status = 0;
            if (waitpid(pid_, &status, WNOHANG) == pid_) {
                exited_ = true;
                return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            }
            std::this_thread::sleep_for(5ms);
        }
        return {};
    }

    std::string all_stderr() {
        std::string text;
        char chunk[256];
        ssize_t n;
        while ((n = read(err_, chunk, sizeof chunk)) > 0) text.append(chunk, static_cast<std::size_t>(n));
        return text;
    }

private:
    pid_t pid_ = -1;
    int out_ = -1, err_ = -1;
    bool exited_ = false;
    std::string buffer_;
};

// Runs a command to its end; true when it succeeded.
bool run(std::vector<std::string> args, const char* display) {
    Child child(std::move(args), environment(display));
    return child.started() && child.exit_code(20s) == 0;
}

// An X connection for reading the screen and finding windows.
class Screen {
public:
    explicit Screen(const std::string& name) : name_(name), dpy_(XOpenDisplay(name.c_str())) {}
    ~Screen() {
        if (dpy_ != nullptr) XCloseDisplay(dpy_);
    }
    Screen(const Screen&) = delete;
    Screen& operator=(const Screen&) = delete;

    bool ok() const { return dpy_ != nullptr; }
    const char* name() const { return name_.c_str(); }
    ::Display* dpy() const { return dpy_; }
    Window root() const { return DefaultRootWindow(dpy_); }
    int width() const { return DisplayWidth(dpy_, DefaultScreen(dpy_)); }
    int height() const { return DisplayHeight(dpy_, DefaultScreen(dpy_)); }

    std::uint32_t pixel(int x, int y) const {
        XImage* image = XGetImage(dpy_, root(), x, y, 1, 1, AllPlanes, ZPixmap);
        const auto value = static_cast<std::uint32_t>(XGetPixel(image, 0, 0)) & 0xFFFFFFu;
        XDestroyImage(image);
        return value;
    }

    // Waits until the screen shows `rgb` at (x, y); false if it never does.
    bool shows(int x, int y, std::uint32_t rgb) const {
        const auto until = Clock::now() + 10s;
        while (Clock::now() < until) {
            if (pixel(x, y) == rgb) return true;
            std::this_thread::sleep_for(5ms);
        }
        return false;
    }

    // The visible top-level window of process `pid`.
    std::optional<Window> window_of(pid_t pid) const {
        const Atom wm_pid = XInternAtom(dpy_, "_NET_WM_PID", False);
        const auto until = Clock::now() + 10s;
        while (Clock::now() < until) {
            Window root_return, parent, *children = nullptr;
            unsigned int count = 0;
            std::optional<Window> found;
            if (XQueryTree(dpy_, root(), &root_return, &parent, &children, &count) != 0) {
                for (unsigned int i = 0; i < count && !found; ++i) {
                    if (owner(children[i], wm_pid) == pid && viewable(children[i])) found = children[i];
                }
                XFree(children);
            }
            if (found) return found;
            std::this_thread::sleep_for(10ms);
        }
        return {};
    }

    struct Box {
        int x, y, w, h;
    };
    Box box(Window window) const {
        XWindowAttributes a{};
        XGetWindowAttributes(dpy_, window, &a);
        int x = 0, y = 0;
        Window child;
        XTranslateCoordinates(dpy_, window, root(), 0, 0, &x, &y, &child);
        return {x, y, a.width, a.height};
    }

    // Whether `window` carries `state` in its _NET_WM_STATE, which a window
    // manager reads when the window first appears.
    bool has_state(Window window, const char* state) const {
        const Atom wanted = XInternAtom(dpy_, state, False);
        Atom type;
        int format;
        unsigned long items, after;
        unsigned char* data = nullptr;
        bool found = false;
        if (XGetWindowProperty(dpy_, window, XInternAtom(dpy_, "_NET_WM_STATE", False), 0, 64, False,
                               XA_ATOM, &type, &format, &items, &after, &data) == Success && data != nullptr) {
            const auto* atoms = reinterpret_cast<const Atom*>(data);
            found = std::find(atoms, atoms + items, wanted) != atoms + items;
            XFree(data);
        }
        return found;
    }

    // What the close box or Alt+F4 sends through the window manager.
    void request_close(Window window) const {
        XEvent event{};
        event.xclient.type = ClientMessage;
        event.xclient.window = window;
        event.xclient.message_type = XInternAtom(dpy_, "WM_PROTOCOLS", False);
        event.xclient.format = 32;
        event.xclient.data.l[0] = static_cast<long>(XInternAtom(dpy_, "WM_DELETE_WINDOW", False));
        event.xclient.data.l[1] = CurrentTime;
        XSendEvent(dpy_, window, False, NoEventMask, &event);
        XSync(dpy_, False);
    }

    void fake_move(int x, int y) const {
        XTestFakeMotionEvent(dpy_, -1, x, y, CurrentTime);
        XSync(dpy_, False);
    }

    void focus(Window window) const {
        XSetInputFocus(dpy_, window, RevertToPointerRoot, CurrentTime);
        XSync(dpy_, False);
    }

private:
    long owner(Window window, Atom wm_pid) const {
        Atom type;
        int format;
        unsigned long items, after;
        unsigned char* data = nullptr;
        long pid = -1;
        if (XGetWindowProperty(dpy_, window, wm_pid, 0, 1, False, XA_CARDINAL, &type, &format, &items,
                               &after, &data) == Success && data != nullptr) {
            if (items == 1) pid = *reinterpret_cast<long*>(data);
            XFree(data);
        }
        return pid;
    }
    bool viewable(Window window) const {
        XWindowAttributes a{};
        return XGetWindowAttributes(dpy_, window, &a) != 0 && a.map_state == IsViewable;
    }

    std::string name_;
    ::Display* dpy_;
};

// The probe's marker colours as the screen shows them.
constexpr std::uint32_t first_marker = 0x996633;
constexpr std::uint32_t second_marker = 0x44CC22;

// The probe on `screen`, its window found; `size` empty for full screen.
struct Probe {
    Probe(const Screen& screen, std::vector<std::string> size = {})
        : child([&] {
              std::vector<std::string> args{WINDOW_PROBE};
              args.insert(args.end(), size.begin(), size.end());
              return args;
          }(), environment(screen.name())) {
        ready = child.line();
        if (ready) window = screen.window_of(child.pid());
    }
    Child child;
    std::optional<std::string> ready;
    std::optional<Window> window;
};

class WindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        const char* name = std::getenv("DISPLAY");
        if (name == nullptr || *name == '\0') GTEST_SKIP() << "DISPLAY is not set";
        screen_.emplace(name);
        if (!screen_->ok()) GTEST_SKIP() << "no X server answers on " << name;
    }
    Screen& screen() { return *screen_; }

    std::optional<Screen> screen_;
};

TEST_F(WindowTest, FullScreenWindowShowsTheDrawingAndItsChanges) {
    Probe probe(screen());
    ASSERT_TRUE(probe.window);
    EXPECT_EQ(*probe.ready, "ready " + std::to_string(screen().width()) + " " +
                                std::to_string(screen().height()));
    const auto box = screen().box(*probe.window);
    EXPECT_EQ(box.x, 0);
    EXPECT_EQ(box.y, 0);
    EXPECT_EQ(box.w, screen().width());
    EXPECT_EQ(box.h, screen().height());
    // A window manager, where one runs, keeps it above panels and docks.
    EXPECT_TRUE(screen().has_state(*probe.window, "_NET_WM_STATE_FULLSCREEN"));

    // The marker fills exactly (10, 10)-(109, 109).
    ASSERT_TRUE(screen().shows(50, 50, first_marker));
    EXPECT_EQ(screen().pixel(10, 10), first_marker);
    EXPECT_EQ(screen().pixel(109, 109), first_marker);
    EXPECT_EQ(screen().pixel(9, 9), 0u);
    EXPECT_EQ(screen().pixel(110, 110), 0u);

    // A key repaints it: the change reaches the screen.
    screen().focus(*probe.window);
    ASSERT_TRUE(run({"xdotool", "key", "space"}, screen().name()));
    EXPECT_EQ(probe.child.line(), "key 32");
    EXPECT_TRUE(screen().shows(50, 50, second_marker));
}

TEST_F(WindowTest, KeysArriveWithTheGameCodes) {
    Probe probe(screen());
    ASSERT_TRUE(probe.window);
    screen().focus(*probe.window);
    // KP_7 comes with NumLock's text "7", KP_Home is the same key without it.
    ASSERT_TRUE(run({"xdotool", "key", "--delay", "20", "Escape", "5", "KP_7", "KP_Home", "Up", "Left",
                     "Right", "Down", "F1", "Return", "KP_Enter", "BackSpace", "Tab", "9"},
                    screen().name()));
    const std::vector<int> expected{27, '5', '7', '7', 0, 72, 0, 75, 0, 77, 0, 80, 0, 59, 13, 13, 8, 9, '9'};
    // Nothing doubled, nothing lost: each line is the next expected code.
    for (int code : expected) {
        ASSERT_EQ(probe.child.line(), "key " + std::to_string(code));
    }
}

TEST_F(WindowTest, LeftPressArrivesAtThePointer) {
    Probe probe(screen());
    ASSERT_TRUE(probe.window);
    // The right button is not a press the game sees.
    ASSERT_TRUE(run({"xdotool", "mousemove", "300", "400", "click", "3", "mousemove", "301", "402",
                     "click", "1"},
                    screen().name()));
    EXPECT_EQ(probe.child.line(), "click 301 402");
}

TEST_F(WindowTest, CloseRequestEndsTheProgramWithCodeZero) {
    Probe probe(screen());
    ASSERT_TRUE(probe.window);
    screen().request_close(*probe.window);
    EXPECT_EQ(probe.child.exit_code(), 0);
}

TEST_F(WindowTest, PlainWindowOfAnotherSize) {
    Probe probe(screen(), {"800", "600"});
    ASSERT_TRUE(probe.window);
    EXPECT_EQ(*probe.ready, "ready 800 600");
    const auto box = screen().box(*probe.window);
    EXPECT_EQ(box.w, 800);
    EXPECT_EQ(box.h, 600);
    EXPECT_TRUE(screen().shows(box.x + 50, box.y + 50, first_marker));
    ASSERT_TRUE(run({"xdotool", "mousemove", std::to_string(box.x + 700), std::to_string(box.y + 500),
                     "click", "1"},
                    screen().name()));
    EXPECT_EQ(probe.child.line(), "click 700 500");
}

// How many times the process has gone to sleep and been woken since it began.
long wakes(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string key;
    long count = -1;
    while (status >> key) {
        if (key == "voluntary_ctxt_switches:") status >> count;
    }
    return count;
}

// A waiting window wakes for its own input only: the mouse moving over the
// rest of the screen is other windows' business (SDL alone would take every
// raw move of the mouse, wherever the pointer is).
TEST_F(WindowTest, PointerMovingElsewhereDoesNotWakeTheWindow) {
    Probe probe(screen(), {"400", "300"});
    ASSERT_TRUE(probe.window);
    const auto box = screen().box(*probe.window);
    const int left = box.x + box.w + 10 < screen().width() - 10 ? box.x + box.w + 10 : 10;
    const int right = left == 10 ? box.x - 10 : screen().width() - 10;
    if (right - left < 20) GTEST_SKIP() << "no room beside the window";
    // The pointer leaves the window first: that one event is the window's.
    // The moves go through XTest, as a mouse's do, raw events and all.
    screen().fake_move(left, box.y);
    std::this_thread::sleep_for(200ms);
    const long before = wakes(probe.child.pid());
    for (int n = 0; n < 40; ++n) {
        screen().fake_move(n % 2 == 0 ? left : right, box.y + n % 7);
        std::this_thread::sleep_for(2ms);
    }
    std::this_thread::sleep_for(200ms);
    EXPECT_LT(wakes(probe.child.pid()) - before, 5);
}

TEST_F(WindowTest, UncoveredWindowIsDrawnAgain) {
    Probe probe(screen());
    ASSERT_TRUE(probe.window);
    ASSERT_TRUE(screen().shows(50, 50, first_marker));

    XSetWindowAttributes attributes{};
    attributes.override_redirect = True;
    attributes.background_pixel = WhitePixel(screen().dpy(), DefaultScreen(screen().dpy()));
    const Window cover = XCreateWindow(screen().dpy(), screen().root(), 0, 0, 300, 300, 0, CopyFromParent,
                                       InputOutput, CopyFromParent, CWOverrideRedirect | CWBackPixel,
                                       &attributes);
    XMapRaised(screen().dpy(), cover);
    XSync(screen().dpy(), False);
    ASSERT_TRUE(screen().shows(50, 50, 0xFFFFFF));
    XDestroyWindow(screen().dpy(), cover);
    XSync(screen().dpy(), False);
    EXPECT_TRUE(screen().shows(50, 50, first_marker));
}

TEST_F(WindowTest, ResizedWindowStillShowsTheGame) {
    Probe probe(screen(), {"800", "600"});
    ASSERT_TRUE(probe.window);
    ASSERT_TRUE(run({"xdotool", "windowsize", std::to_string(*probe.window), "500", "400"}, screen().name()));
    // Whatever window now shows the game, it shows the drawing and takes keys.
    std::this_thread::sleep_for(200ms);
    const auto window = screen().window_of(probe.child.pid());
    ASSERT_TRUE(window);
    const auto box = screen().box(*window);
    EXPECT_TRUE(screen().shows(box.x + 50, box.y + 50, first_marker));
    screen().focus(*window);
    ASSERT_TRUE(run({"xdotool", "key", "space"}, screen().name()));
    EXPECT_EQ(probe.child.line(), "key 32");
    EXPECT_TRUE(screen().shows(box.x + 50, box.y + 50, second_marker));
}

// A private Xvfb with a 3840x2160 screen, on a display number it picks itself.
class HidpiServer {
public:
    HidpiServer() {
        int fds[2];
        if (pipe2(fds, O_CLOEXEC) != 0) return;
        server_.emplace(std::vector<std::string>{"Xvfb", "-displayfd", "3", "-screen", "0", "3840x2160x24",
                                                 "-nolisten", "tcp"},
                        environment(nullptr), fds[1]);
        ::close(fds[1]);
        std::string number;
        pollfd p{fds[0], POLLIN, 0};
        char c;
        while (poll(&p, 1, 10000) > 0 && read(fds[0], &c, 1) == 1 && c != '\n') number += c;
        ::close(fds[0]);
        if (!number.empty()) name_ = ":" + number;
    }
    ~HidpiServer() {
        // Ended cleanly, so that it removes its lock file.
        if (server_ && server_->started()) {
            kill(server_->pid(), SIGTERM);
            server_->exit_code();
        }
    }
    const std::string& name() const { return name_; }

private:
    std::optional<Child> server_;
    std::string name_;
};

TEST_F(WindowTest, HidpiScreenScalesTheDrawingAreaByAWholeFactor) {
    HidpiServer server;
    if (server.name().empty()) GTEST_SKIP() << "no private Xvfb could be started";
    Screen big(server.name());
    ASSERT_TRUE(big.ok());
    Probe probe(big);
    ASSERT_TRUE(probe.window);
    EXPECT_EQ(*probe.ready, "ready 1920 1080");
    // Each pixel of the area is a 2x2 block: the marker covers (20, 20)-(219, 219).
    ASSERT_TRUE(big.shows(100, 100, first_marker));
    EXPECT_EQ(big.pixel(20, 20), first_marker);
    EXPECT_EQ(big.pixel(219, 219), first_marker);
    EXPECT_EQ(big.pixel(19, 19), 0u);
    EXPECT_EQ(big.pixel(220, 220), 0u);
    ASSERT_TRUE(run({"xdotool", "mousemove", "401", "603", "click", "1"}, big.name()));
    EXPECT_EQ(probe.child.line(), "click 200 301");
}

TEST(NoDisplay, ReportsOneLineAndExitsWithCodeOne) {
    Child probe({WINDOW_PROBE}, environment(nullptr));
    ASSERT_TRUE(probe.started());
    EXPECT_EQ(probe.exit_code(), 1);
    const std::string err = probe.all_stderr();
    EXPECT_EQ(err.rfind("Talvenorix: no graphical display could be opened", 0), 0u) << err;
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    EXPECT_EQ(probe.line(1s), std::nullopt);  // no window, no "ready"
}

}  // namespace
