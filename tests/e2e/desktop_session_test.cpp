// What the game asks of the desktop and leaves on it: an X server where no
// Wayland compositor answers, whatever SDL_VIDEODRIVER says, and said in one
// Romanian line when there is none; no
// D-Bus daemon started or left behind where the session has no bus; the
// screen saver left to work; its own icon on its window.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "fixture.h"
#include "player.h"

namespace e2e {
namespace {

struct NoServerCase {
    const char* name;
    std::vector<std::string> changes;  // to the tests' environment, which names no display
    std::string message;               // the line, after "Talvenorix: "
};
void PrintTo(const NoServerCase& c, std::ostream* out) { *out << c.name; }

// Neither a Wayland compositor nor an X server: one line names both.
constexpr const char* neither =
    "jocul are nevoie de un compozitor Wayland sau de un server X, dar niciun compozitor Wayland nu raspunde si "
    "DISPLAY nu este setat";
// Sent to X, where none answers.
const std::string no_x = "jocul are nevoie de un server X (Xwayland pe un desktop Wayland), dar ";

class NoXServerTest : public ::testing::TestWithParam<NoServerCase> {};

TEST_P(NoXServerTest, SaysSoInOneRomanianLineBeforeAskingTheName) {
    const NoServerCase& c = GetParam();
    PlayDir dir;
    ASSERT_FALSE(dir.path().empty()) << "no temporary directory";
    dir.write_known_library();
    Spawn spawn;
    spawn.args = {TALVENORIX_GAME};
    spawn.env = xtest::changed(environment(""), c.changes);
    spawn.cwd = dir.path();
    Process game(spawn);
    ASSERT_TRUE(game.started());
    game.write_input("Ana\n");
    game.close_input();
    ASSERT_EQ(game.exit_code(10s), 1) << game.err();

    const std::string& err = game.err();
    EXPECT_EQ(err, std::string("Talvenorix: ") + c.message + "\n");
    for (const char ch : err) {
        EXPECT_TRUE(ch == '\n' || (ch >= ' ' && ch <= '~')) << "not plain ASCII: " << err;
    }
    EXPECT_EQ(game.out(), "") << "the name was asked for a game that cannot show its window";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, NoXServerTest,
    ::testing::Values(NoServerCase{"no_display", {}, neither},
                      NoServerCase{"display_not_answering", {"DISPLAY=:65533"}, no_x + "cel din DISPLAY nu raspunde"},
                      // A Wayland desktop's variables, its compositor gone, no Xwayland.
                      NoServerCase{"wayland_driver_asked",
                                   {"SDL_VIDEODRIVER=wayland", "WAYLAND_DISPLAY=wayland-talvenorix-test"}, neither},
                      // X asked for, and none there.
                      NoServerCase{"x_asked", {"SDL_VIDEODRIVER=x11"}, no_x + "DISPLAY nu este setat"}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

struct DriverCase {
    const char* name;
    std::vector<std::string> changes;
};
void PrintTo(const DriverCase& c, std::ostream* out) { *out << c.name; }

using VideoDriverTest = ScreenTest<std::tuple<ScreenSize, DriverCase>>;

// A driver players name for SDL games: a compositor that is gone, or a
// window no one sees, would leave the player with no game.
TEST_P(VideoDriverTest, LeavesTheGameOnX) {
    dir().write_known_library();
    Game game(screen(), dir(), "Ana", std::get<1>(GetParam()).changes);
    ASSERT_TRUE(game.window()) << game.process().out() << game.process().err();
    EXPECT_TRUE(game.shows_only(game.layout().title_screen())) << game.trouble();
    EXPECT_EQ(game.escape(), 0) << game.process().err();
}

INSTANTIATE_TEST_SUITE_P(
    Drivers, VideoDriverTest,
    ::testing::Combine(small_screen,
                       ::testing::Values(DriverCase{"wayland",
                                                    {"SDL_VIDEODRIVER=wayland",
                                                     "WAYLAND_DISPLAY=wayland-talvenorix-test"}},
                                         DriverCase{"offscreen", {"SDL_VIDEODRIVER=offscreen"}})),
    case_name);

bool on_path(const std::string& program) {
    const char* path = std::getenv("PATH");
    std::istringstream folders(path != nullptr ? path : "");
    std::string folder;
    while (std::getline(folders, folder, ':')) {
        if (!folder.empty() && ::access((folder + "/" + program).c_str(), X_OK) == 0) return true;
    }
    return false;
}

// Every process but `except` whose environment names X display `display`, as
// "pid command": what a program started there left, even through a daemon's
// double fork (dbus-launch hands its environment on to the dbus-daemon).
std::vector<std::string> processes_on(const std::string& display, pid_t except) {
    std::vector<std::string> found;
    const std::string wanted = "DISPLAY=" + display;
    for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
        const std::string pid = entry.path().filename();
        if (pid.find_first_not_of("0123456789") != std::string::npos || pid == std::to_string(except)) continue;
        std::ifstream environ(entry.path() / "environ", std::ios::binary);
        std::string variable;
        bool there = false;
        while (!there && std::getline(environ, variable, '\0')) there = variable == wanted;
        if (!there) continue;
        std::ifstream cmdline(entry.path() / "cmdline", std::ios::binary);
        std::string command((std::istreambuf_iterator<char>(cmdline)), std::istreambuf_iterator<char>());
        std::replace(command.begin(), command.end(), '\0', ' ');
        found.push_back(pid + " " + command);
    }
    return found;
}

// The lines of `lines` that are not in `before`, one an indented line.
std::string listed(const std::vector<std::string>& lines, const std::vector<std::string>& before) {
    std::string text;
    for (const std::string& line : lines) {
        if (std::find(before.begin(), before.end(), line) == before.end()) text += "\n  " + line;
    }
    return text;
}

using NoSessionBusTest = ScreenTest<ScreenSize>;

// A bare X server, ssh -X, a test rig: no session bus is named, and libdbus
// would launch one (dbus-launch and a dbus-daemon) that stays after the game.
TEST_P(NoSessionBusTest, StartsNoDaemonAndLeavesNothingRunning) {
    if (!on_path("dbus-launch")) XTEST_UNAVAILABLE("dbus-launch (Debian's dbus-x11), without which no bus would start");
    dir().write_known_library();
    // A program of an earlier X server that had this display number may
    // still be there; only what comes with the game counts.
    const auto before = processes_on(screen().name(), -1);
    Game game(screen(), dir(), "Ana", {"DBUS_SESSION_BUS_ADDRESS", "XDG_RUNTIME_DIR"});
    ASSERT_TRUE(game.window()) << game.process().out() << game.process().err();
    ASSERT_TRUE(game.shows_only(game.layout().title_screen())) << game.trouble();
    EXPECT_EQ(listed(processes_on(screen().name(), game.process().pid()), before), "") << "started while the game runs";
    EXPECT_EQ(game.escape(), 0) << game.process().err();
    EXPECT_EQ(listed(processes_on(screen().name(), -1), before), "") << "left after the game";
}

INSTANTIATE_TEST_SUITE_P(Screens, NoSessionBusTest, small_screen, size_name);

using ScreenSaverTest = ScreenTest<ScreenSize>;

// A puzzle left open must let the screen blank like any other window.
TEST_P(ScreenSaverTest, StartsWhileTheGameWaitsOnItsTitle) {
    dir().write_known_library();
    Game game(screen(), dir(), "Ana");
    ASSERT_TRUE(game.window()) << game.process().out() << game.process().err();
    ASSERT_TRUE(game.shows_only(game.layout().title_screen())) << game.trouble();
    screen().set_screen_saver(1);
    EXPECT_TRUE(eventually([&] { return screen().screen_saver_on(); }, 5s)) << "the game holds the screen saver off";
    EXPECT_TRUE(game.process().running()) << game.process().err();
}

INSTANTIATE_TEST_SUITE_P(Screens, ScreenSaverTest, small_screen, size_name);

using WindowIconTest = ScreenTest<ScreenSize>;

// Taskbars and window switchers show _NET_WM_ICON: width, height, then
// 0xAARRGGBB pixels row by row.
TEST_P(WindowIconTest, IsTheGamesBoard) {
    dir().write_known_library();
    Game game(screen(), dir(), "Ana");
    ASSERT_TRUE(game.window()) << game.process().out() << game.process().err();
    const std::vector<unsigned long> icon = screen().cardinals(*game.window(), "_NET_WM_ICON");
    ASSERT_GE(icon.size(), 2u) << "the window has no icon";
    const unsigned long size = icon[0];
    ASSERT_EQ(icon[1], size) << "not square";
    ASSERT_GE(size, 48u) << "too small for a window switcher";
    ASSERT_EQ(icon.size(), 2 + size * size);

    struct Point {
        int x, y;  // on the drawing's 128 x 128 grid
        unsigned long argb;
        const char* what;
    };
    for (const Point& p : {Point{0, 0, 0x00000000, "the transparent rounded corner"},
                           Point{64, 64, 0xFFFFFF55, "the highlighted centre cell"},
                           Point{10, 64, 0xFF6CC365, "the board's green border"},
                           Point{40, 64, 0xFF000000, "an empty black cell"}}) {
        const unsigned long x = p.x * size / 128, y = p.y * size / 128;
        const unsigned long argb = icon[2 + y * size + x];
        // A transparent pixel's colour does not count.
        EXPECT_EQ(p.argb >> 24 == 0 ? argb >> 24 : argb, p.argb) << p.what << std::hex << " is 0x" << argb;
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, WindowIconTest, small_screen, size_name);

}  // namespace
}  // namespace e2e
