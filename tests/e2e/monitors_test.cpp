// The game on a real X server with two monitors (Xorg's dummy driver, set
// with xrandr): it opens full screen on the monitor that holds the pointer,
// laid out for that monitor; when its monitor changes size, or a window
// manager moves it to the other monitor, it goes full screen there, laid out
// and drawn again as a start on that monitor would be, and answering the
// pointer; no picture of its old size shows at the new one.
#include <gtest/gtest.h>
#include <signal.h>

#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "graphics/display.h"
#include "layout.h"
#include "player.h"
#include "support/frame_log.h"
#include "support/unavailable.h"
#include "support/xorg_server.h"
#include "x_tools.h"

namespace e2e {
namespace {

// Where the game's picture stands on the screen: its (0, 0) at screen
// pixel (x, y), each logical pixel `scale` screen pixels.
struct Picture {
    Layout at;
    int x = 0, y = 0;
    gfx::Scale scale;

    Box map(const Box& b) const {
        const int left = scale.to_screen(b.x), top = scale.to_screen(b.y);
        return {x + left, y + top, scale.to_screen(b.x + b.w) - left, scale.to_screen(b.y + b.h) - top};
    }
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

// The picture a start on a monitor at (x, y) of `size` draws: laid out in
// the box the game takes on such a shape, at that box's scale.
Picture started_on(const gfx::Size& size, int x = 0, int y = 0) {
    const gfx::Rect box = gfx::layout_box(size);
    const gfx::Scale scale = gfx::scale_for_screen(size.width, size.height);
    const gfx::Size area = gfx::logical_size(size, scale);
    return {{area.width, area.height}, x + box.x, y + box.y, scale};
}

// Each monitor's own layout.
const Picture on_laptop = started_on({1920, 1080});
const Picture on_small = started_on({1024, 768});
const Picture on_1280 = started_on({1280, 800});
const Picture on_beside = started_on({1280, 800}, 1920, 0);

// Modes the dummy driver does not offer, as gtf gives them (it turns no
// output: a monitor turned upright is a mode of its own).
const std::map<std::string, std::vector<std::string>> extra_modes = {
    {"3840x1080", {"345.60", "3840", "4080", "4496", "5152", "1080", "1081", "1084", "1118", "-HSync", "+Vsync"}},
    {"1080x1920", {"178.35", "1080", "1168", "1288", "1496", "1920", "1921", "1924", "1987", "-HSync", "+Vsync"}},
    {"2560x1440", {"311.83", "2560", "2744", "3024", "3488", "1440", "1441", "1444", "1490", "-HSync", "+Vsync"}},
};

// Whether every pixel of `frame` is black or the one `picture` has there: no
// part of another picture shows in it.
bool black_or_part_of(const Image& frame, const Image& picture) {
    if (frame.width != picture.width || frame.height != picture.height) return false;
    for (std::size_t k = 0; k < frame.pixels.size(); ++k) {
        if (frame.pixels[k] != rgb::black && frame.pixels[k] != picture.pixels[k]) return false;
    }
    return true;
}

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

    // Makes the modes of extra_modes known to the server.
    void add_modes() const {
        for (const auto& [name, line] : extra_modes) {
            std::vector<std::string> args = {"--newmode", name};
            args.insert(args.end(), line.begin(), line.end());
            ASSERT_EQ(server_->xrandr(args), "");
        }
    }

    // Gives the first monitor, at (0, 0), the mode of `size` (as "1080x1920").
    std::string set_first_monitor(const gfx::Size& size) const {
        return server_->set_monitor(0, std::to_string(size.width) + "x" + std::to_string(size.height), 0, 0);
    }

    // Starts the game on the first monitor, given the mode of `size`, the
    // pointer at its top-right corner, and waits for the title there.
    void start_on(const gfx::Size& size) {
        ASSERT_EQ(set_first_monitor(size), "");
        ASSERT_NO_FATAL_FAILURE(start(size.width - 1, 0));
        std::string seen;
        ASSERT_TRUE(covers({0, 0, size.width, size.height}, seen)) << seen;
        const Picture p = started_on(size);
        ASSERT_TRUE(game_->shows_only(p.map(p.at.title_screen()))) << game_->trouble();
    }

    // From the title on the first monitor at `size` to the board of the
    // first level; its picture.
    void to_board(const gfx::Size& size, Image& board) {
        const Picture p = started_on(size);
        ASSERT_TRUE(game_->click(p.map(p.at.start_joc())) && game_->shows_only(p.map(p.at.choice_screen())) &&
                    game_->click(p.map(p.at.joc_nou())) && game_->shows_only(p.map(p.at.difficulty_screen())) &&
                    game_->click(p.map(p.at.level(1))))
            << game_->trouble();
        const std::optional<Image> shown = game_->board(p.map(p.at.board_frame()), p.map(p.at.cell(5, 5)));
        ASSERT_TRUE(shown) << game_->trouble();
        board = *shown;
    }

    // What a game started on the first monitor at `size` shows: its title
    // and its board. The game is ended after.
    struct Fresh {
        Image title, board;
    };
    void fresh_start(const gfx::Size& size, Fresh& fresh) {
        ASSERT_NO_FATAL_FAILURE(start_on(size));
        fresh.title = screen_->grab({0, 0, size.width, size.height});
        ASSERT_NO_FATAL_FAILURE(to_board(size, fresh.board));
        ASSERT_TRUE(game_->escape().has_value());
    }

    // Gives the first monitor the mode of `picture`'s size, and watches
    // every picture the screen goes through until it is `picture`: each one
    // black, or a part of `picture`, never the old picture at the new size.
    // The game is held while the mode changes, as a game busy drawing would
    // be: it finds every event of the change at once when it goes on.
    void change_to(const Image& picture) {
        ++changes_;
        xtest::FrameLog log(screen_->name());
        ASSERT_TRUE(log.ok()) << "no Damage extension on " << screen_->name();
        const Box monitor{0, 0, picture.width, picture.height};
        game_->process().kill_now(SIGSTOP);
        const std::string changed = set_first_monitor({picture.width, picture.height});
        // What the server shows of its own before the game can answer.
        log.record_until(monitor, [](const Image&) { return true; });
        game_->process().kill_now(SIGCONT);
        ASSERT_EQ(changed, "");
        const bool shown = log.record_until(monitor, [&](const Image& frame) { return frame == picture; });
        const std::vector<Image>& frames = log.frames();
        for (std::size_t k = 0; k < frames.size(); ++k) {
            // One of another size was taken before the screen had the mode.
            if (frames[k].width != picture.width || frames[k].height != picture.height) continue;
            if (black_or_part_of(frames[k], picture)) continue;
            const std::string file =
                dir_.file("change-" + std::to_string(changes_) + "-picture-" + std::to_string(k + 1) + ".png");
            save_png(frames[k], file);
            ADD_FAILURE() << "picture " << k + 1 << " of " << frames.size() << " at " << where(monitor)
                          << " is neither black nor a part of the new one (" << file << ")";
        }
        ASSERT_TRUE(shown) << "the screen never showed the picture a start at " << where(monitor) << " shows, in "
                           << log.frames().size() << " pictures";
    }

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
    int changes_ = 0;  // made by change_to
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
    ASSERT_NO_FATAL_FAILURE(title_answers_at(started_on({beside.w, beside.h}, beside.x, beside.y)));
}

// A wide output split in two monitors (xrandr --setmonitor, as players split
// an ultra-wide screen): the game covers the half it opens on, whole, laid
// out for it, as a window manager's full screen does, and keeps to it when
// the monitors change (another plugged in beside; the split itself tells
// clients nothing).
TEST_F(Monitors, ASplitOutputsHalfIsCoveredWholeAtStartAndAfterAChange) {
    const Box right_half{1920, 0, 1920, 1080};
    // The output's mode, as gtf 3840 1080 60 gives it.
    ASSERT_NO_FATAL_FAILURE(add_modes());
    ASSERT_EQ(server_->set_monitor(0, "3840x1080", 0, 0), "");
    ASSERT_EQ(server_->xrandr({"--setmonitor", "LEFT", "1920/509x1080/286+0+0", xtest::XorgServer::output(0)}), "");
    ASSERT_EQ(server_->xrandr({"--setmonitor", "RIGHT", "1920/509x1080/286+1920+0", "none"}), "");
    ASSERT_NO_FATAL_FAILURE(start(right_half.x + right_half.w - 1, 0));
    std::string seen;
    ASSERT_TRUE(covers(right_half, seen)) << seen;
    const Picture on_right = started_on({1920, 1080}, right_half.x, right_half.y);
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

// A monitor turned upright and back, with no window manager: each picture
// is a fresh start's at that size, the title's and the board's, and on the
// way the screen shows black or the new picture, never the old one in a
// corner.
TEST_F(Monitors, TurnedUprightAndBackEachPictureIsAFreshStarts) {
    ASSERT_NO_FATAL_FAILURE(add_modes());
    const gfx::Size upright{1080, 1920}, landscape{laptop.w, laptop.h};
    Fresh on_upright, on_landscape;
    ASSERT_NO_FATAL_FAILURE(fresh_start(upright, on_upright));
    ASSERT_NO_FATAL_FAILURE(fresh_start(landscape, on_landscape));
    ASSERT_NO_FATAL_FAILURE(start_on(landscape));
    ASSERT_NO_FATAL_FAILURE(change_to(on_upright.title));
    ASSERT_NO_FATAL_FAILURE(change_to(on_landscape.title));
    Image board;
    ASSERT_NO_FATAL_FAILURE(to_board(landscape, board));
    ASSERT_NO_FATAL_FAILURE(change_to(on_upright.board));
    ASSERT_NO_FATAL_FAILURE(change_to(on_landscape.board));
}

// Grown from upright to a larger landscape monitor: the first picture at the
// new size is black or the new layout.
TEST_F(Monitors, GrownTheFirstPictureIsBlackOrTheNewLayout) {
    ASSERT_NO_FATAL_FAILURE(add_modes());
    const gfx::Size large{2560, 1440};
    ASSERT_NO_FATAL_FAILURE(start_on(large));
    const Image title = screen_->grab({0, 0, large.width, large.height});
    ASSERT_TRUE(game_->escape().has_value());
    ASSERT_NO_FATAL_FAILURE(start_on({1080, 1920}));
    ASSERT_NO_FATAL_FAILURE(change_to(title));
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
