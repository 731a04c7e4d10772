// The game's window on a real X display, driven as a player's desktop would:
// full screen, drawing on the screen, keys and clicks with the game's codes,
// the close box, being covered and resized, a HiDPI screen, screens of fewer
// colours, and no display.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "support/process.h"
#include "support/unavailable.h"
#include "support/x_display.h"

namespace {

using namespace std::chrono_literals;
using xtest::Process;
using xtest::Screen;
using xtest::WindowId;

// `args` with DISPLAY set to `display` (or removed when empty) and no other
// way for the window to find a screen.
xtest::Spawn spawn(std::vector<std::string> args, const std::string& display) {
    xtest::Spawn spawn;
    spawn.args = std::move(args);
    spawn.env = xtest::environment(display);
    return spawn;
}

// Runs a command to its end; true when it succeeded.
bool run(std::vector<std::string> args, const std::string& display) {
    Process child(spawn(std::move(args), display));
    return child.started() && child.exit_code(20s) == 0;
}

// Waits until the screen shows `rgb` at (x, y); false if it never does.
bool shows(const Screen& screen, int x, int y, std::uint32_t rgb) {
    return xtest::eventually([&] { return screen.pixel(x, y) == rgb; }, 10s);
}

// The probe's marker colours as the screen shows them.
constexpr std::uint32_t first_marker = 0x996633;
constexpr std::uint32_t second_marker = 0x44CC22;

// The probe on `screen`, its window found; `size` empty for full screen.
struct Probe {
    Probe(const Screen& screen, std::vector<std::string> size = {})
        : child(spawn(
              [&] {
                  std::vector<std::string> args{WINDOW_PROBE};
                  args.insert(args.end(), size.begin(), size.end());
                  return args;
              }(),
              screen.name())) {
        ready = child.line(10s);
        if (ready) window = screen.window_of(child.pid(), 10s);
    }
    Process child;
    std::optional<std::string> ready;
    std::optional<WindowId> window;
};

class WindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        const char* name = std::getenv("DISPLAY");
        if (name == nullptr || *name == '\0') XTEST_UNAVAILABLE("DISPLAY is not set");
        screen_.emplace(name);
        if (!screen_->ok()) XTEST_UNAVAILABLE("no X server answers on " << name);
    }
    Screen& screen() { return *screen_; }

    std::optional<Screen> screen_;
};

TEST_F(WindowTest, FullScreenWindowShowsTheDrawingAndItsChanges) {
    Probe probe(screen());
    ASSERT_TRUE(probe.window);
    EXPECT_EQ(*probe.ready, "ready " + std::to_string(screen().width()) + " " +
                                std::to_string(screen().height()));
    const auto box = screen().box_of(*probe.window);
    EXPECT_EQ(box.x, 0);
    EXPECT_EQ(box.y, 0);
    EXPECT_EQ(box.w, screen().width());
    EXPECT_EQ(box.h, screen().height());
    // A window manager, where one runs, keeps it above panels and docks.
    EXPECT_TRUE(screen().has_state(*probe.window, "_NET_WM_STATE_FULLSCREEN"));

    // The marker fills exactly (10, 10)-(109, 109).
    ASSERT_TRUE(shows(screen(), 50, 50, first_marker));
    EXPECT_EQ(screen().pixel(10, 10), first_marker);
    EXPECT_EQ(screen().pixel(109, 109), first_marker);
    EXPECT_EQ(screen().pixel(9, 9), 0u);
    EXPECT_EQ(screen().pixel(110, 110), 0u);

    // A key repaints it: the change reaches the screen.
    screen().focus(*probe.window);
    ASSERT_TRUE(run({"xdotool", "key", "space"}, screen().name()));
    EXPECT_EQ(probe.child.line(10s), "key 32");
    EXPECT_TRUE(shows(screen(), 50, 50, second_marker));
}

TEST_F(WindowTest, KeysArriveWithTheGameCodes) {
    // xdotool presses Num_Lock to type KP_7 and leaves it switched, and the
    // display is shared: the codes below start from NumLock off.
    screen().set_num_lock(false);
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
        ASSERT_EQ(probe.child.line(10s), "key " + std::to_string(code));
    }
}

TEST_F(WindowTest, LeftPressArrivesAtThePointer) {
    Probe probe(screen());
    ASSERT_TRUE(probe.window);
    // The right button is not a press the game sees.
    ASSERT_TRUE(run({"xdotool", "mousemove", "300", "400", "click", "3", "mousemove", "301", "402",
                     "click", "1"},
                    screen().name()));
    EXPECT_EQ(probe.child.line(10s), "click 301 402");
}

TEST_F(WindowTest, CloseRequestEndsTheProgramWithCodeZero) {
    Probe probe(screen());
    ASSERT_TRUE(probe.window);
    screen().request_close(*probe.window);
    EXPECT_EQ(probe.child.exit_code(10s), 0);
}

TEST_F(WindowTest, PlainWindowOfAnotherSize) {
    Probe probe(screen(), {"800", "600"});
    ASSERT_TRUE(probe.window);
    EXPECT_EQ(*probe.ready, "ready 800 600");
    const auto box = screen().box_of(*probe.window);
    EXPECT_EQ(box.w, 800);
    EXPECT_EQ(box.h, 600);
    EXPECT_TRUE(shows(screen(), box.x + 50, box.y + 50, first_marker));
    ASSERT_TRUE(run({"xdotool", "mousemove", std::to_string(box.x + 700), std::to_string(box.y + 500),
                     "click", "1"},
                    screen().name()));
    EXPECT_EQ(probe.child.line(10s), "click 700 500");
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

// Waits until the process has taken in what reached it and waits again: not
// woken for a tenth of a second in a row. False when it never rests.
bool rests(pid_t pid) {
    long seen = wakes(pid);
    auto since = std::chrono::steady_clock::now();
    return xtest::eventually([&] {
        const long now = wakes(pid);
        const auto at = std::chrono::steady_clock::now();
        if (now != seen) {
            seen = now;
            since = at;
        }
        return at - since >= 100ms;
    }, 20s);
}

// A waiting window wakes for its own input only: the mouse moving over the
// rest of the screen is other windows' business (SDL alone would take every
// raw move of the mouse, wherever the pointer is).
TEST_F(WindowTest, PointerMovingElsewhereDoesNotWakeTheWindow) {
    Probe probe(screen(), {"400", "300"});
    ASSERT_TRUE(probe.window);
    const auto box = screen().box_of(*probe.window);
    const int left = box.x + box.w + 10 < screen().width() - 10 ? box.x + box.w + 10 : 10;
    const int right = left == 10 ? box.x - 10 : screen().width() - 10;
    ASSERT_GE(right - left, 20) << "no room beside the window";
    // The pointer leaves the window first: that one event is the window's.
    // The moves go through XTest, as a mouse's do, raw events and all.
    screen().move(left, box.y);
    ASSERT_TRUE(rests(probe.child.pid())) << "the window never stops waking";
    const long before = wakes(probe.child.pid());
    for (int n = 0; n < 40; ++n) {
        screen().move(n % 2 == 0 ? left : right, box.y + n % 7);
        std::this_thread::sleep_for(2ms);
    }
    ASSERT_TRUE(rests(probe.child.pid())) << "the window never stops waking";
    EXPECT_LT(wakes(probe.child.pid()) - before, 5);
}

TEST_F(WindowTest, UncoveredWindowIsDrawnAgain) {
    Probe probe(screen());
    ASSERT_TRUE(probe.window);
    ASSERT_TRUE(shows(screen(), 50, 50, first_marker));

    const WindowId cover = screen().cover({0, 0, 300, 300});
    ASSERT_TRUE(shows(screen(), 50, 50, 0xFFFFFF));
    screen().uncover(cover);
    EXPECT_TRUE(shows(screen(), 50, 50, first_marker));
}

TEST_F(WindowTest, ResizedWindowStillShowsTheGame) {
    Probe probe(screen(), {"800", "600"});
    ASSERT_TRUE(probe.window);
    ASSERT_TRUE(run({"xdotool", "windowsize", std::to_string(*probe.window), "500", "400"}, screen().name()));
    // Whatever window now shows the game, once the probe has taken the new
    // size, it shows the drawing and takes keys.
    ASSERT_TRUE(rests(probe.child.pid())) << "the window never stops waking";
    const auto window = screen().window_of(probe.child.pid(), 10s);
    ASSERT_TRUE(window);
    const auto box = screen().box_of(*window);
    EXPECT_TRUE(shows(screen(), box.x + 50, box.y + 50, first_marker));
    screen().focus(*window);
    ASSERT_TRUE(run({"xdotool", "key", "space"}, screen().name()));
    EXPECT_EQ(probe.child.line(10s), "key 32");
    EXPECT_TRUE(shows(screen(), box.x + 50, box.y + 50, second_marker));
}

TEST_F(WindowTest, HidpiScreenDrawsTheLogicalAreaAtTwiceItsSize) {
    // A private Xvfb, on a display number it picks itself.
    xtest::XServer server(3840, 2160);
    if (server.name().empty()) XTEST_UNAVAILABLE("no private Xvfb could be started");
    Screen big(server.name());
    ASSERT_TRUE(big.ok());
    Probe probe(big);
    ASSERT_TRUE(probe.window);
    EXPECT_EQ(*probe.ready, "ready 1920 1080");
    // Each pixel of the area is a 2x2 block: the marker covers (20, 20)-(219, 219).
    ASSERT_TRUE(shows(big, 100, 100, first_marker));
    EXPECT_EQ(big.pixel(20, 20), first_marker);
    EXPECT_EQ(big.pixel(219, 219), first_marker);
    EXPECT_EQ(big.pixel(19, 19), 0u);
    EXPECT_EQ(big.pixel(220, 220), 0u);
    ASSERT_TRUE(run({"xdotool", "mousemove", "401", "603", "click", "1"}, big.name()));
    EXPECT_EQ(probe.child.line(10s), "click 200 301");
}

// A screen of fewer colours gives the window a framebuffer of its own pixel
// format: the drawing is converted into it, each change and the whole of a
// new framebuffer.
struct Depth {
    const char* name;
    int depth;
    std::uint32_t first, second;  // the markers as the screen shows them
};
void PrintTo(const Depth& depth, std::ostream* out) { *out << depth.name; }

class OtherDepthTest : public ::testing::TestWithParam<Depth> {};

TEST_P(OtherDepthTest, MarkerAndItsChangeShowInTheScreensColours) {
    const Depth& depth = GetParam();
    xtest::XServer server(1024, 768, depth.depth);
    if (server.name().empty()) XTEST_UNAVAILABLE("no private Xvfb could be started");
    Screen screen(server.name());
    ASSERT_TRUE(screen.ok());
    Probe probe(screen);
    ASSERT_TRUE(probe.window);
    EXPECT_EQ(*probe.ready, "ready 1024 768");
    ASSERT_TRUE(shows(screen, 50, 50, depth.first));
    EXPECT_EQ(screen.pixel(10, 10), depth.first);
    EXPECT_EQ(screen.pixel(109, 109), depth.first);
    EXPECT_EQ(screen.pixel(9, 9), 0u);
    EXPECT_EQ(screen.pixel(110, 110), 0u);

    screen.focus(*probe.window);
    screen.key("space");
    EXPECT_EQ(probe.child.line(10s), "key 32");
    ASSERT_TRUE(shows(screen, 50, 50, depth.second));
    EXPECT_EQ(screen.pixel(109, 109), depth.second);
    EXPECT_EQ(screen.pixel(110, 110), 0u);

    // Resized, the window has a new framebuffer, and the probe draws again
    // at the scale of a 500x400 screen (400/768): the marker covers the
    // pixels 5 to 56. (5, 5) is lit by the new drawing alone: the old
    // marker began at 10.
    ASSERT_TRUE(run({"xdotool", "windowsize", std::to_string(*probe.window), "500", "400"}, screen.name()));
    EXPECT_TRUE(shows(screen, 5, 5, depth.second));
    EXPECT_EQ(screen.pixel(30, 30), depth.second);
    EXPECT_EQ(screen.pixel(56, 56), depth.second);
    EXPECT_EQ(screen.pixel(4, 30), 0u);
    EXPECT_EQ(screen.pixel(57, 57), 0u);
}

INSTANTIATE_TEST_SUITE_P(Depths, OtherDepthTest,
                         ::testing::Values(Depth{"rgb565", 16, 0x986430, 0x40CC20},
                                           Depth{"rgb555", 15, 0x986030, 0x40C820},
                                           Depth{"rgb30", 30, 0x996633, 0x44CC22}),
                         [](const ::testing::TestParamInfo<Depth>& depth) { return std::string(depth.param.name); });

TEST(NoDisplay, ReportsOneLineAndExitsWithCodeOne) {
    Process probe(spawn({WINDOW_PROBE}, ""));
    ASSERT_TRUE(probe.started());
    EXPECT_EQ(probe.exit_code(10s), 1);
    const std::string err = probe.err();
    EXPECT_EQ(err.rfind("Talvenorix: jocul are nevoie de un server X", 0), 0u) << err;
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    EXPECT_EQ(probe.line(1s), std::nullopt);  // no window, no "ready"
}

}  // namespace
