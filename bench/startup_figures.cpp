// Start-up under real window managers: for each desktop, on a private Xvfb
// of its own, the game started again and again with standard input already
// at its end, and the times from exec to its window's mapping and to the
// title drawn on the screen (both labels yellow, read back from the X server).
// Several executables (--game more than once, say before and after a change)
// take turns, run by run, so that they meet the same machine. "--game bare"
// is a bare Xlib window, yellow all over: what any window pays there.
//
//   startup_figures --game EXE|bare [--game ...] --data DIR [--screen WxH] [--runs N] [WM ...]
//   WM: none, openbox, xfwm4, mutter, kwin (default: all five)
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "perf/click_points.h"
#include "perf/game_process.h"
#include "perf/measures.h"
#include "perf/screen_polls.h"
#include "support/x_display.h"

// Xlib last: its macros (None, Bool, Status) clash with other headers.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace {

using Clock = std::chrono::steady_clock;
using perf::ms_since;
using namespace std::chrono_literals;

struct Desktop {
    const char* name;
    std::vector<std::string> command;  // empty: no window manager
};

// Each as a session starts it on X, with a session bus of its own
// (mutter and KWin will not run without one).
const std::vector<Desktop> desktops = {
    {"none", {}},
    {"openbox", {"openbox", "--sm-disable"}},
    {"xfwm4", {"xfwm4", "--sm-client-disable"}},
    {"mutter", {"mutter", "--x11", "--replace", "--sm-disable"}},
    {"kwin", {"kwin_x11", "--replace"}},
};

struct Run {
    double mapped = 0;  // ms from exec
    double title = 0;
};

// Watches the screen's new top-level windows for the mapping of the one that
// belongs to a given process, as its window manager maps it.
class MapWatch {
public:
    explicit MapWatch(const xtest::Screen& screen) : screen_(screen), dpy_(XOpenDisplay(screen.name().c_str())) {
        XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });  // windows that go meanwhile
        XSelectInput(dpy_, DefaultRootWindow(dpy_), SubstructureNotifyMask);
        XSync(dpy_, False);
    }
    ~MapWatch() { XCloseDisplay(dpy_); }
    MapWatch(const MapWatch&) = delete;
    MapWatch& operator=(const MapWatch&) = delete;

    void drop_events() {
        XSync(dpy_, False);
        XEvent event;
        while (XPending(dpy_) > 0) XNextEvent(dpy_, &event);
    }

    // True once a window of `pid` has been mapped; takes what has come, and
    // with `sync` all that the server has sent.
    bool mapped(pid_t pid, bool sync = false) {
        if (sync) XSync(dpy_, False);
        while (XPending(dpy_) > 0) {
            XEvent event;
            XNextEvent(dpy_, &event);
            if (event.type == CreateNotify) {
                // Its own mapping is reported to the window itself, after a
                // window manager has put it into a frame.
                XSelectInput(dpy_, event.xcreatewindow.window, StructureNotifyMask);
                XFlush(dpy_);
                if (viewable(event.xcreatewindow.window) && pid_of(event.xcreatewindow.window) == pid) return true;
            } else if (event.type == MapNotify && pid_of(event.xmap.window) == pid) {
                return true;
            }
        }
        return false;
    }

private:
    bool viewable(Window window) {
        XWindowAttributes a{};
        return XGetWindowAttributes(dpy_, window, &a) != 0 && a.map_state != IsUnmapped;
    }

    long pid_of(Window window) const {
        const std::vector<unsigned long> pid = screen_.cardinals(window, "_NET_WM_PID");
        return pid.size() == 1 ? static_cast<long>(pid[0]) : -1;
    }

    const xtest::Screen& screen_;  // for the windows' properties
    Display* dpy_;
};

// The bare window: full screen, yellow from its mapping (its background),
// gone at a key or after five seconds.
int run_bare_window() {
    Display* dpy = XOpenDisplay(nullptr);
    if (dpy == nullptr) return 1;
    const int screen = DefaultScreen(dpy);
    const Window window =
        XCreateSimpleWindow(dpy, DefaultRootWindow(dpy), 0, 0, static_cast<unsigned>(DisplayWidth(dpy, screen)),
                            static_cast<unsigned>(DisplayHeight(dpy, screen)), 0, 0, perf::x_yellow);
    const long pid = getpid();
    XChangeProperty(dpy, window, XInternAtom(dpy, "_NET_WM_PID", False), XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&pid), 1);
    const Atom full_screen = XInternAtom(dpy, "_NET_WM_STATE_FULLSCREEN", False);
    XChangeProperty(dpy, window, XInternAtom(dpy, "_NET_WM_STATE", False), XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&full_screen), 1);
    XSelectInput(dpy, window, KeyPressMask);
    XMapWindow(dpy, window);
    XFlush(dpy);
    const auto until = Clock::now() + 5s;
    while (Clock::now() < until) {
        while (XPending(dpy) > 0) {
            XEvent event;
            XNextEvent(dpy, &event);
            if (event.type == KeyPress) return 0;
        }
        std::this_thread::sleep_for(1ms);
    }
    return 0;
}

// The window manager's window named on the root (_NET_SUPPORTING_WM_CHECK),
// which it sets once it manages the screen.
bool wm_ready(const std::string& display) {
    Display* dpy = XOpenDisplay(display.c_str());
    if (dpy == nullptr) return false;
    Atom type;
    int format;
    unsigned long items, after;
    unsigned char* data = nullptr;
    bool ready = false;
    if (XGetWindowProperty(dpy, DefaultRootWindow(dpy), XInternAtom(dpy, "_NET_SUPPORTING_WM_CHECK", False), 0, 1,
                           False, XA_WINDOW, &type, &format, &items, &after, &data) == Success &&
        data != nullptr) {
        ready = items == 1;
        XFree(data);
    }
    XCloseDisplay(dpy);
    return ready;
}

struct Options {
    std::vector<std::filesystem::path> games;
    std::filesystem::path data;
    int width = 1920, height = 1080;
    int runs = 10;
    std::vector<std::string> desktops;
};

struct Spread {
    double median, min, max;
};

Spread spread(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return {values[values.size() / 2], values.front(), values.back()};
}

// One start of `game`: the times of its mapping and its title.
std::optional<Run> start_once(const std::filesystem::path& game_file, const std::filesystem::path& folder,
                              const xtest::Screen& screen, MapWatch& watch, const perf::ClickPoints& at) {
    watch.drop_events();
    const auto start = Clock::now();
    const bool bare = game_file == "bare";
    const auto game = perf::start_game(bare ? std::filesystem::read_symlink("/proc/self/exe") : game_file, folder,
                                       screen.name(), "", bare ? std::vector<std::string>{"--bare-window"}
                                                               : std::vector<std::string>{});
    Run run;
    bool seen_map = false;
    while (ms_since(start) < 5000) {
        if (!seen_map && watch.mapped(game->pid())) {
            seen_map = true;
            run.mapped = ms_since(start);
        }
        if (perf::has_colour(screen, at.start_game, perf::x_yellow) &&
            perf::has_colour(screen, at.instructions, perf::x_yellow)) {
            run.title = ms_since(start);
            // A window that shows at once (the bare one) can be seen before
            // its mapping is read: mapped by then, at the latest.
            if (!seen_map && watch.mapped(game->pid(), true)) {
                seen_map = true;
                run.mapped = run.title;
            }
            break;
        }
        std::this_thread::sleep_for(200us);
    }
    if (run.title == 0 || !seen_map) {
        std::fprintf(stderr, "startup_figures: %s: no %s\n%s", game_file.c_str(), seen_map ? "title" : "mapping",
                     game->err().c_str());
        return std::nullopt;
    }
    screen.key("Escape");
    perf::end_game(*game, 3);
    return run;
}

// The runs of each game on a screen that is set up, in turns.
std::optional<std::vector<std::vector<Run>>> runs_on(const Options& o, const std::string& display) {
    const xtest::Screen screen(display);
    const perf::ClickPoints at = perf::click_points(o.width, o.height);
    MapWatch watch(screen);
    perf::PlayFolder folder(o.data);
    std::vector<std::vector<Run>> runs(o.games.size());
    // The pointer away from the labels, which it would light.
    screen.move(o.width - 1, 0);
    for (int k = 0; k < o.runs + 1; ++k) {
        for (std::size_t g = 0; g < o.games.size(); ++g) {
            const auto run = start_once(o.games[g], folder.path(), screen, watch, at);
            if (!run) return std::nullopt;
            if (k > 0) runs[g].push_back(*run);  // the first warms the caches
            std::this_thread::sleep_for(300ms);
        }
    }
    return runs;
}

// One desktop: its own X server and window manager, then the runs.
std::optional<std::vector<std::vector<Run>>> measure(const Options& o, const Desktop& desktop) {
    auto server = std::make_unique<xtest::XServer>(o.width, o.height);
    const std::string display = server->name();
    if (display.empty()) {
        std::fprintf(stderr, "startup_figures: Xvfb did not start\n");
        return std::nullopt;
    }
    std::unique_ptr<xtest::Process> wm;
    std::optional<std::vector<std::vector<Run>>> runs;
    if (!desktop.command.empty()) {
        xtest::Spawn spawn;
        spawn.args = {"dbus-run-session", "--"};
        spawn.args.insert(spawn.args.end(), desktop.command.begin(), desktop.command.end());
        spawn.env = xtest::environment(display);
        spawn.quiet = true;
        wm = std::make_unique<xtest::Process>(spawn);
    }
    if (wm && !xtest::eventually([&] { return wm_ready(display); }, 20s)) {
        std::fprintf(stderr, "startup_figures: %s did not start\n", desktop.name);
    } else {
        // Compositors set up after they claim the screen.
        if (wm) std::this_thread::sleep_for(2s);
        runs = runs_on(o, display);
    }
    // The X server first: the window manager ends with it, and then its
    // dbus-run-session ends its bus.
    server.reset();
    if (wm && !wm->exit_code(5s)) wm->kill_now(SIGKILL);
    return runs;
}

std::optional<Options> parse(int argc, char** argv) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        const std::string key = argv[i];
        const char* value = i + 1 < argc ? argv[i + 1] : nullptr;
        if (key == "--game" && value) {
            o.games.push_back(std::string(value) == "bare" ? std::filesystem::path("bare")
                                                            : std::filesystem::absolute(value)),
                ++i;
        } else if (key == "--data" && value) {
            o.data = std::filesystem::absolute(value), ++i;
        } else if (key == "--runs" && value) {
            o.runs = std::atoi(value), ++i;
        } else if (key == "--screen" && value && std::sscanf(value, "%dx%d", &o.width, &o.height) == 2) {
            ++i;
        } else if (key.rfind("--", 0) != 0) {
            o.desktops.push_back(key);
        } else {
            return std::nullopt;
        }
    }
    if (o.games.empty() || o.data.empty() || o.runs < 1) return std::nullopt;
    if (o.desktops.empty()) {
        for (const Desktop& d : desktops) o.desktops.push_back(d.name);
    }
    return o;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 2 && std::strcmp(argv[1], "--bare-window") == 0) return run_bare_window();
    const auto o = parse(argc, argv);
    if (!o) {
        std::fprintf(stderr,
                     "usage: startup_figures --game EXE|bare [--game ...] --data DIR [--screen WxH] [--runs N] [WM ...]\n"
                     "       WM: none, openbox, xfwm4, mutter, kwin\n");
        return 2;
    }
    std::printf("screen %dx%d, %d runs each (after one more to warm up); ms from exec, median (min-max)\n\n",
                o->width, o->height, o->runs);
    for (std::size_t g = 0; g < o->games.size() && o->games.size() > 1; ++g) {
        std::printf("game %zu: %s\n", g + 1, o->games[g].c_str());
    }
    std::printf("%-10s | %-22s | %-22s | %-22s\n", "desktop", "window mapped", "title on the screen",
                "mapping to title");
    int status = 0;
    for (const std::string& name : o->desktops) {
        const auto d = std::find_if(desktops.begin(), desktops.end(), [&](const Desktop& x) { return name == x.name; });
        if (d == desktops.end()) {
            std::fprintf(stderr, "startup_figures: no desktop %s\n", name.c_str());
            return 2;
        }
        const auto runs = measure(*o, *d);
        if (!runs) {
            status = 1;
            continue;
        }
        for (std::size_t g = 0; g < o->games.size(); ++g) {
            std::vector<double> mapped, title, gap;
            for (const Run& r : (*runs)[g]) {
                mapped.push_back(r.mapped);
                title.push_back(r.title);
                gap.push_back(r.title - r.mapped);
            }
            const auto cell = [](const std::vector<double>& v) {
                const Spread s = spread(v);
                char text[64];
                std::snprintf(text, sizeof text, "%6.1f (%5.1f-%5.1f)", s.median, s.min, s.max);
                return std::string(text);
            };
            const std::string who = o->games.size() == 1 ? d->name : std::string(d->name) + " " + std::to_string(g + 1);
            std::printf("%-10s | %-22s | %-22s | %-22s\n", who.c_str(), cell(mapped).c_str(), cell(title).c_str(),
                        cell(gap).c_str());
        }
        std::fflush(stdout);
    }
    return status;
}
