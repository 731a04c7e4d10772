// The game on a real X server with two monitors (Xorg's dummy driver, set
// with xrandr): it opens full screen on the monitor that holds the pointer,
// laid out for that monitor; when its monitor changes size, or a window
// manager moves it to the other monitor, it goes full screen there, laid out
// and drawn again as a start on that monitor would be, and answering the
// pointer.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "layout.h"
#include "player.h"
#include "support/unavailable.h"
#include "support/xorg_server.h"
#include "x_tools.h"

namespace e2e {
namespace {

// Where the game's picture stands on the screen: its (0, 0) at screen
// pixel (x, y).
struct Picture {
    Layout at;
    int x = 0, y = 0;

    Box map(const Box& b) const { return {x + b.x, y + b.y, b.w, b.h}; }
    std::vector<Box> map(const std::vector<Box>& boxes) const {
        std::vector<Box> out;
        for (const Box& b : boxes) out.push_back(map(b));
        return out;
    }
};

bool operator==(const Box& a, const Box& b) { return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h; }

std::string where(const Box& b) {
    return std::to_string(b.w) + "x" + std::to_string(b.h) + "+" + std::to_string(b.x) + "+" + std::to_string(b.y);
}

// A laptop's screen of 1920x1080, and beside it a monitor of 1280x800 (on
// only where a test plugs it in).
const Box laptop{0, 0, 1920, 1080};
const Box beside{1920, 0, 1280, 800};
// Each monitor's own layout.
const Picture on_laptop{{1920, 1080}, 0, 0};
const Picture on_small{{1024, 768}, 0, 0};
const Picture on_1280{{1280, 800}, 0, 0};
const Picture on_beside{{1280, 800}, 1920, 0};

class Monitors : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(dir_.path().empty()) << "no temporary directory";
        server_ = std::make_unique<xtest::XorgServer>();
        if (server_->name().empty()) XTEST_UNAVAILABLE(server_->why());
        screen_ = std::make_unique<Screen>(server_->name());
        ASSERT_TRUE(screen_->ok()) << "no connection to " << server_->name();
        ASSERT_EQ(server_->set_monitor(0, "1920x1080", 0, 0), "");
        dir_.write_known_library();
    }

    void TearDown() override {
        if (HasFailure()) dir_.keep();
    }

    void plug_in_beside() const { ASSERT_EQ(server_->set_monitor(1, "1280x800", beside.x, beside.y), ""); }

    // Starts the game with the pointer at (x, y), on no button.
    void start(int x, int y) {
        screen_->move(x, y);
        game_ = std::make_unique<Game>(*screen_, dir_, "Ana");
        ASSERT_TRUE(game_->window()) << game_->process().err();
    }

    // Waits for the game's window to cover `monitor` exactly.
    bool covers(const Box& monitor, std::string& seen) const {
        return eventually([&] {
            const Box now = screen_->box_of(*game_->window());
            seen = "the window stands at " + where(now) + ", not over the monitor at " + where(monitor);
            return now == monitor;
        });
    }

    // The title whole at `p`, with nothing else lit on any monitor; a click
    // on "Start joc" where it is drawn brings the game choice, whole there.
    void title_answers_at(const Picture& p) const {
        ASSERT_TRUE(game_->shows_only(p.map(p.at.title_screen()))) << game_->trouble();
        ASSERT_TRUE(game_->click(p.map(p.at.start_joc()))) << game_->trouble();
        ASSERT_TRUE(game_->shows_only(p.map(p.at.choice_screen()))) << game_->trouble();
    }

    std::unique_ptr<xtest::XorgServer> server_;
    std::unique_ptr<Screen> screen_;
    PlayDir dir_;
    std::unique_ptr<Game> game_;
};

TEST_F(Monitors, NoWindowManagerEachNewSizeShowsWhatAStartThereShows) {
    ASSERT_NO_FATAL_FAILURE(start(laptop.w - 1, 0));
    std::string seen;
    ASSERT_TRUE(covers(laptop, seen)) << seen;
    ASSERT_TRUE(game_->shows_only(on_laptop.at.title_screen())) << game_->trouble();
    // The game choice as a start at 1920x1080 shows it, the pointer aside.
    ASSERT_TRUE(game_->click(on_laptop.at.start_joc())) << game_->trouble();
    screen_->move(laptop.w - 1, 0);
    ASSERT_TRUE(game_->shows_only(on_laptop.at.choice_screen())) << game_->trouble();
    const Image choice = screen_->grab(laptop);
    ASSERT_TRUE(game_->click(on_laptop.at.back())) << game_->trouble();
    ASSERT_TRUE(game_->shows_only(on_laptop.at.title_screen())) << game_->trouble();

    // The pointer rests where "Instructiuni" stands at 1024x768, on no
    // button yet; the change lights it there.
    const Box small_instructions = on_small.at.instructiuni();
    screen_->move(small_instructions.centre_x(), small_instructions.centre_y());
    ASSERT_EQ(server_->set_monitor(0, "1024x768", 0, 0), "");
    ASSERT_TRUE(covers({0, 0, 1024, 768}, seen)) << seen;
    EXPECT_TRUE(game_->shows(small_instructions, Look::green)) << game_->trouble();
    const Image small_title = screen_->grab({0, 0, 1024, 768});
    screen_->move(1023, 0);
    ASSERT_NO_FATAL_FAILURE(title_answers_at(on_small));

    // Back on 1920x1080, in the game choice: as first drawn there.
    ASSERT_EQ(server_->set_monitor(0, "1920x1080", 0, 0), "");
    ASSERT_TRUE(covers(laptop, seen)) << seen;
    screen_->move(laptop.w - 1, 0);
    EXPECT_TRUE(eventually([&] { return screen_->grab(laptop) == choice; })) << "the game choice is not as first drawn";

    // On 1280x800, the game choice of that size, and its buttons answer.
    ASSERT_EQ(server_->set_monitor(0, "1280x800", 0, 0), "");
    ASSERT_TRUE(covers({0, 0, 1280, 800}, seen)) << seen;
    screen_->move(1279, 0);
    ASSERT_TRUE(game_->shows_only(on_1280.at.choice_screen())) << game_->trouble();
    ASSERT_TRUE(game_->click(on_1280.at.back())) << game_->trouble();
    ASSERT_NO_FATAL_FAILURE(title_answers_at(on_1280));

    // A game started on the 1024x768 monitor, the pointer where it rested:
    // the same title, pixel for pixel.
    ASSERT_TRUE(game_->escape().has_value());
    ASSERT_EQ(server_->set_monitor(0, "1024x768", 0, 0), "");
    ASSERT_NO_FATAL_FAILURE(start(small_instructions.centre_x(), small_instructions.centre_y()));
    ASSERT_TRUE(covers({0, 0, 1024, 768}, seen)) << seen;
    EXPECT_TRUE(eventually([&] { return screen_->grab({0, 0, 1024, 768}) == small_title; }))
        << "the title after the change is not a fresh start's";
}

TEST_F(Monitors, OpensOnTheMonitorUnderThePointerLaidOutForIt) {
    ASSERT_NO_FATAL_FAILURE(plug_in_beside());
    ASSERT_NO_FATAL_FAILURE(start(beside.x + beside.w - 1, 0));
    std::string seen;
    ASSERT_TRUE(covers(beside, seen)) << seen;
    EXPECT_TRUE(screen_->has_state(*game_->window(), "_NET_WM_STATE_FULLSCREEN"));
    ASSERT_NO_FATAL_FAILURE(title_answers_at({{beside.w, beside.h}, beside.x, beside.y}));
}

// A wide output split in two monitors (xrandr --setmonitor, as players split
// an ultra-wide screen): the game covers the half it opens on, whole, laid
// out for it, as a window manager's full screen does, and keeps to it when
// the monitors change (another plugged in beside; the split itself tells
// clients nothing).
TEST_F(Monitors, ASplitOutputsHalfIsCoveredWholeAtStartAndAfterAChange) {
    const Box right_half{1920, 0, 1920, 1080};
    // The output's mode, as gtf 3840 1080 60 gives it.
    ASSERT_EQ(server_->xrandr({"--newmode", "3840x1080", "345.60", "3840", "4080", "4496", "5152", "1080", "1081",
                               "1084", "1118", "-HSync", "+Vsync"}),
              "");
    ASSERT_EQ(server_->set_monitor(0, "3840x1080", 0, 0), "");
    ASSERT_EQ(server_->xrandr({"--setmonitor", "LEFT", "1920/509x1080/286+0+0", xtest::XorgServer::output(0)}), "");
    ASSERT_EQ(server_->xrandr({"--setmonitor", "RIGHT", "1920/509x1080/286+1920+0", "none"}), "");
    ASSERT_NO_FATAL_FAILURE(start(right_half.x + right_half.w - 1, 0));
    std::string seen;
    ASSERT_TRUE(covers(right_half, seen)) << seen;
    const Picture on_right{{1920, 1080}, right_half.x, right_half.y};
    ASSERT_NO_FATAL_FAILURE(title_answers_at(on_right));

    ASSERT_EQ(server_->set_monitor(1, "1280x800", 3840, 0), "");
    // A game that lights a button under the pointer moved after the change
    // has taken the change in (it fits its window to the monitors before it
    // reads the pointer): its window stands where it will stay.
    const bool clicked = game_->click(on_right.map(on_right.at.back()));
    ASSERT_TRUE(covers(right_half, seen)) << seen;
    ASSERT_TRUE(clicked) << game_->trouble();
    ASSERT_NO_FATAL_FAILURE(title_answers_at(on_right));
}

// Openbox with Super+Shift+Right and Left bound to moving the active window
// to the next and the previous monitor.
constexpr const char* openbox_config = R"(<?xml version="1.0" encoding="UTF-8"?>
<openbox_config xmlns="http://openbox.org/3.4/rc">
  <keyboard>
    <keybind key="W-S-Right"><action name="MoveResizeTo"><monitor>next</monitor></action></keybind>
    <keybind key="W-S-Left"><action name="MoveResizeTo"><monitor>prev</monitor></action></keybind>
  </keyboard>
</openbox_config>
)";

TEST_F(Monitors, MovedByTheWindowManagerItGoesFullScreenOnTheOtherMonitor) {
    ASSERT_NO_FATAL_FAILURE(plug_in_beside());
    {
        std::ofstream(dir_.file("rc.xml")) << openbox_config;
    }
    Spawn spawn;
    spawn.args = {"openbox", "--config-file", dir_.file("rc.xml")};
    spawn.env = environment(screen_->name());
    spawn.quiet = true;
    Process openbox(spawn);
    ASSERT_TRUE(openbox.started()) << "openbox could not be started";
    ASSERT_TRUE(screen_->window_manager_ready()) << "openbox did not start";

    ASSERT_NO_FATAL_FAILURE(start(laptop.w - 1, 0));
    std::string seen;
    ASSERT_TRUE(covers(laptop, seen)) << seen;
    ASSERT_TRUE(game_->shows_only(on_laptop.at.title_screen())) << game_->trouble();

    screen_->chord({"Super_L", "Shift_L", "Right"});
    ASSERT_TRUE(covers(beside, seen)) << seen;
    EXPECT_TRUE(screen_->has_state(*game_->window(), "_NET_WM_STATE_FULLSCREEN"));
    ASSERT_NO_FATAL_FAILURE(title_answers_at(on_beside));

    // And back, where the choice screen shows as a start there draws it.
    screen_->chord({"Super_L", "Shift_L", "Left"});
    ASSERT_TRUE(covers(laptop, seen)) << seen;
    EXPECT_TRUE(game_->shows_only(on_laptop.at.choice_screen())) << game_->trouble();
}

}  // namespace
}  // namespace e2e
