// The game's Wayland window on the tests' stand-in compositor, which offers
// what headless sway lacks: the fractional scale through a viewport, and a
// buffer released right after its commit. At 125% to 175%, told by the
// fractional-scale protocol or, where it is missing, by the window's size
// alone, the buffer has the output's own pixels from the first picture on,
// and the title and the rules are an X screen's of those pixels; a new
// scale lays it out again; with a prompt release the game keeps one
// buffer, with a held one never more than two, and never draws into one
// the compositor holds; a picture drawn before a pause is shown in it.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "client_game.h"
#include "graphics/display.h"
#include "layout.h"
#include "support/stand_in/stand_in.h"
#include "x_tools.h"
#include "x_twin.h"

namespace xtest {
bool operator==(const StandInCommit& a, const StandInCommit& b) {
    return a.width == b.width && a.height == b.height && a.buffer_scale == b.buffer_scale && a.dest_w == b.dest_w &&
           a.dest_h == b.dest_h;
}
void PrintTo(const StandInCommit& c, std::ostream* out) {
    *out << c.width << "x" << c.height << " at buffer scale " << c.buffer_scale << " onto " << c.dest_w << "x"
         << c.dest_h;
}
}  // namespace xtest

namespace {

using namespace e2e;
using xtest::Release;
using xtest::StandIn;
using xtest::StandInCommit;
using xtest::StandInScreen;

// An output of `pixels` at `scale120` 120ths, as a compositor with
// fractional scaling tells it: the next whole scale on wl_output, and a
// full-screen size of the pixels over the scale, rounded down.
StandInScreen at_scale(gfx::Size pixels, std::uint32_t scale120) {
    return {pixels.width,
            pixels.height,
            static_cast<int>((scale120 + 119) / 120),
            scale120,
            static_cast<int>(pixels.width * 120 / static_cast<int>(scale120)),
            static_cast<int>(pixels.height * 120 / static_cast<int>(scale120))};
}

// What each commit should be on `screen`: the output's pixels, at its whole
// scale where the window's units times that are those pixels, else at
// buffer scale 1 shown over the units.
StandInCommit exact_pixels(const StandInScreen& s) {
    if (s.scale120 == 0 && s.units_w * s.scale == s.width && s.units_h * s.scale == s.height) {
        return {s.width, s.height, s.scale, -1, -1};
    }
    return {s.width, s.height, 1, s.units_w, s.units_h};
}

// The game on the stand-in; only a picture whose commit has the output's
// exact pixels is waited on, and the pointer is moved in surface units.
class StandInGame : public ClientGame {
public:
    StandInGame(StandIn& compositor, const StandInScreen& screen)
        : ClientGame(compositor.env(), [&compositor] { return compositor.picture(); }, {screen.width, screen.height}),
          compositor_(compositor),
          screen_(screen) {
        read_only_when([this] {
            const std::vector<StandInCommit> commits = compositor_.commits();
            return !commits.empty() && commits.back() == exact_pixels(screen_);
        });
    }
    // The output the game is on now.
    void screen_is(const StandInScreen& screen) {
        screen_ = screen;
        laid_out_for({screen.width, screen.height});
    }

    // As a hand clicks: points at a label, away from the texts of the
    // screen it leads to, waits for it to turn green, clicks, and moves off
    // every button. (A new screen that comes up with a button under the
    // pointer lights it at once after its first commit, before any
    // compositor could have released that, and rightly takes a second
    // buffer then: a hand that clicks again soon after lands there too.)
    bool click(const Box& logical, const std::vector<Box>& next_texts) {
        const Box b = placed(logical, placement());
        const std::vector<Box> next = placed(next_texts, placement());
        int x = b.centre_x();
        for (int at = b.x + 2; at < b.x + b.w - 2; ++at) {
            const bool clear = std::none_of(next.begin(), next.end(), [&](const Box& n) {
                return at >= n.x - 2 && at < n.x + n.w + 2 && b.centre_y() >= n.y - 2 && b.centre_y() < n.y + n.h + 2;
            });
            if (clear) {
                x = at;
                break;
            }
        }
        if (!press_lit(b, x)) return false;
        compositor_.move(0, 0);
        return true;
    }

    // Points at the middle of a logical box, waits for it to turn green and
    // clicks, leaving the pointer there for the screen it leads to.
    bool click_and_stay(const Box& logical) {
        const Box b = placed(logical, placement());
        return press_lit(b, b.centre_x());
    }

private:
    // Points at column `x` of the screen box `b`, waits for it to turn
    // green and clicks.
    bool press_lit(const Box& b, int x) {
        compositor_.move(units(x), units(b.centre_y()));
        if (!shows([&](const Image& now) { return now.count(b, rgb::green) > 0; })) return false;
        compositor_.click();
        return true;
    }
    // A screen pixel's middle in surface units.
    double units(int pixel) const {
        if (screen_.scale120 == 0) return (pixel + 0.5) * screen_.units_w / screen_.width;
        return (pixel + 0.5) * 120 / screen_.scale120;
    }

    StandIn& compositor_;
    StandInScreen screen_;
};

constexpr auto case_named = [](const auto& param_info) { return std::string(param_info.param.name); };

// ---- Fractional scales --------------------------------------------------------

struct FractionalCase {
    const char* name;
    gfx::Size pixels;
    std::uint32_t scale120;
    // Where the compositor has no fractional-scale protocol (as GNOME 43
    // with fractional scaling on): the window's units alone tell the scale.
    gfx::Size untold_units{};

    StandInScreen screen() const {
        if (untold_units.width == 0) return at_scale(pixels, scale120);
        const int whole = (pixels.width + untold_units.width - 1) / untold_units.width;
        return {pixels.width, pixels.height, whole, 0, untold_units.width, untold_units.height, false};
    }
};
void PrintTo(const FractionalCase& c, std::ostream* out) { *out << c.name; }

class FractionalScale : public testing::TestWithParam<FractionalCase> {};

// Every picture, the first too (drawn before the compositor tells the
// preferred scale), has the output's pixels at buffer scale 1 over the
// window's units, and the title and the rules, reached by a click in
// surface units, are pixel for pixel an X screen's of those pixels.
TEST_P(FractionalScale, DrawsTheOutputsOwnPixelsAsAnXScreenOfThem) {
    const FractionalCase& c = GetParam();
    const StandInScreen screen = c.screen();
    StandIn compositor(screen, Release::at_once);
    ASSERT_TRUE(compositor.ok()) << compositor.trouble();
    XTwin x_game(c.pixels);
    START_X_TWIN(x_game);
    StandInGame game(compositor, screen);
    ASSERT_TRUE(game.process().started());

    const std::optional<Image> title = game.shows_only(game.layout().title_screen());
    ASSERT_TRUE(title) << "no title in " << c.pixels.width << "x" << c.pixels.height << ": " << game.process().err();
    for (const StandInCommit& commit : compositor.commits()) EXPECT_EQ(commit, exact_pixels(screen));
    const std::optional<Image> x_title = x_game.shows_only(game.layout().title_screen());
    ASSERT_TRUE(x_title) << "no title on X: " << x_game.process().err();
    EXPECT_TRUE(*title == *x_title) << "the title differs from X's";

    // Clicked where it is drawn, through the fractional scale.
    ASSERT_TRUE(game.click(game.layout().instructiuni(), game.layout().instructions_screen()));
    x_game.click(game.layout().instructiuni());
    const std::optional<Image> rules = game.shows_only(game.layout().instructions_screen());
    ASSERT_TRUE(rules) << "the click on \"Instructiuni\" did not lead to the rules";
    const std::optional<Image> x_rules = x_game.shows_only(game.layout().instructions_screen());
    ASSERT_TRUE(x_rules) << "no rules on X";
    EXPECT_TRUE(*rules == *x_rules) << "the rules differ from X's";
}

INSTANTIATE_TEST_SUITE_P(Scales, FractionalScale,
                         testing::Values(FractionalCase{"1920x1080_at_125", {1920, 1080}, 150},
                                         FractionalCase{"1920x1080_at_150", {1920, 1080}, 180},
                                         FractionalCase{"1920x1080_at_175", {1920, 1080}, 210},
                                         FractionalCase{"2560x1440_at_125", {2560, 1440}, 150},
                                         FractionalCase{"1920x1080_at_150_untold", {1920, 1080}, 0, {1280, 720}},
                                         // A scale of no whole 120ths (GNOME offers 173.9%).
                                         FractionalCase{"1920x1080_at_174_untold", {1920, 1080}, 0, {1104, 621}}),
                         case_named);

// ---- A new scale while it runs ---------------------------------------------------

struct ChangeCase {
    const char* name;
    StandInScreen before, after;
    bool leaving;  // off the output during the change, as on mutter
    int made;      // the wl_buffers made, the first one's and a black cover's included
};
void PrintTo(const ChangeCase& c, std::ostream* out) { *out << c.name; }

class ScaleChange : public testing::TestWithParam<ChangeCase> {};

// A new scale or mode while the title shows: the title drawn again in the
// output's pixels at its scale, as an X screen of them shows it. Every
// commit after the change has those pixels (never more than the output
// has, nor at a scale it no longer has, while the window is on no output),
// or where the pixels are new, first a black cover of the new size; a new
// scale over the same pixels makes no buffer: the picture is the same.
TEST_P(ScaleChange, LaysTheTitleOutAgainForTheNewPixels) {
    const ChangeCase& c = GetParam();
    StandIn compositor(c.before, Release::at_once);
    ASSERT_TRUE(compositor.ok()) << compositor.trouble();
    XTwin x_game({c.after.width, c.after.height});
    START_X_TWIN(x_game);
    StandInGame game(compositor, c.before);
    ASSERT_TRUE(game.shows_only(game.layout().title_screen())) << "no title: " << game.process().err();
    const std::size_t before = compositor.commits().size();

    compositor.change(c.after, c.leaving);
    game.screen_is(c.after);
    const std::optional<Image> title = game.shows_only(game.layout().title_screen());
    ASSERT_TRUE(title) << "no title laid out for the new scale; the last commit was "
                       << testing::PrintToString(compositor.commits().back());
    const std::optional<Image> x_title = x_game.shows_only(game.layout().title_screen());
    ASSERT_TRUE(x_title) << "no title on X: " << x_game.process().err();
    EXPECT_TRUE(*title == *x_title) << "the title differs from X's";
    const std::vector<StandInCommit> commits = compositor.commits();
    for (std::size_t i = before; i < commits.size(); ++i) {
        const StandInCommit& commit = commits[i];
        const bool black_cover = commit.black && commit.dest_w == c.after.units_w && commit.dest_h == c.after.units_h;
        EXPECT_TRUE(commit == exact_pixels(c.after) || black_cover) << testing::PrintToString(commit);
    }
    EXPECT_EQ(compositor.buffers_made(), c.made);
}

// GNOME's mutter, with fractional scaling on, scales a framebuffer of the
// monitor's pixels; in its default mode, each window's buffer.
const StandInScreen mutter_4k_at_2{3840, 2160, 2, 0, 1920, 1080, false};
const StandInScreen mutter_4k_at_1{3840, 2160, 1, 0, 3840, 2160, false};
const StandInScreen mutter_hd_at_1{1920, 1080, 1, 0, 1920, 1080, false};
const StandInScreen mutter_hd_at_2{1920, 1080, 2, 0, 960, 540, false};

INSTANTIATE_TEST_SUITE_P(
    Changes, ScaleChange,
    testing::Values(
        ChangeCase{"to_200_on_1920x1080", at_scale({1920, 1080}, 180), at_scale({1920, 1080}, 240), false, 1},
        ChangeCase{"to_200_on_2560x1440", at_scale({1920, 1080}, 180), at_scale({2560, 1440}, 240), false, 3},
        ChangeCase{"mutter_3840x2160_from_2_to_1_off_the_output", mutter_4k_at_2, mutter_4k_at_1, true, 1},
        ChangeCase{"mutter_1920x1080_from_1_to_2_off_the_output", mutter_hd_at_1, mutter_hd_at_2, true, 1}),
    case_named);

// ---- Buffers --------------------------------------------------------------------

struct ReleaseCase {
    const char* name;
    Release release;
    std::optional<int> made;  // the wl_buffers made over the walk, where that is fixed
    int most_at_once;         // alive at one time
};
void PrintTo(const ReleaseCase& c, std::ostream* out) { *out << c.name; }

class Buffers : public testing::TestWithParam<ReleaseCase> {};

// A walk through the rules, the menus and a board, with clicks and keys:
// a compositor that releases each buffer at once leaves the game one
// buffer throughout; one that holds it until the next commit, at most a
// second beside it, and neither ever sees a held buffer drawn into.
TEST_P(Buffers, OneWhileReleasedAtOnceAndNeverDrawnIntoWhileHeld) {
    const ReleaseCase& c = GetParam();
    const StandInScreen screen = at_scale({1920, 1080}, 180);
    StandIn compositor(screen, c.release);
    ASSERT_TRUE(compositor.ok()) << compositor.trouble();
    StandInGame game(compositor, screen);
    const Layout& at = game.layout();

    ASSERT_TRUE(game.shows_only(at.title_screen())) << "no title: " << game.process().err();
    ASSERT_TRUE(game.click(at.instructiuni(), at.instructions_screen()));
    ASSERT_TRUE(game.shows_only(at.instructions_screen())) << "no rules";
    ASSERT_TRUE(game.click(at.back(), at.title_screen()));
    ASSERT_TRUE(game.shows_only(at.title_screen())) << "no title after the rules";
    ASSERT_TRUE(game.click(at.start_joc(), at.choice_screen()));
    ASSERT_TRUE(game.shows_only(at.choice_screen())) << "no game choice";
    ASSERT_TRUE(game.click(at.joc_nou(), at.difficulty_screen()));
    ASSERT_TRUE(game.shows_only(at.difficulty_screen())) << "no levels";
    ASSERT_TRUE(game.click(at.level(1), {at.back()}));
    ASSERT_TRUE(game.cell_highlighted(5, 5)) << "no board";
    const struct {
        int evdev, i, j;
    } keys[] = {{106, 6, 5}, {108, 6, 6}, {103, 6, 5}, {105, 5, 5}};  // right, down, up, left: empty cells
    for (const auto& k : keys) {
        compositor.key(k.evdev);
        ASSERT_TRUE(game.cell_highlighted(k.i, k.j)) << "key " << k.evdev << " did not move the cursor";
    }
    ASSERT_TRUE(game.click(at.back(), at.title_screen()));
    ASSERT_TRUE(game.shows_only(at.title_screen())) << "no title after the board";

    if (c.made) {
        EXPECT_EQ(compositor.buffers_made(), *c.made);
    }
    EXPECT_LE(compositor.most_buffers_at_once(), c.most_at_once);
    EXPECT_EQ(compositor.held_writes(), 0) << "a buffer the compositor held was drawn into";
}

// A click that opens a screen with a button under the pointer: the screen
// and the lit button come in one picture, so a compositor that releases at
// once still leaves one buffer.
TEST(Buffers, ANewScreenWithAButtonUnderThePointerIsOnePicture) {
    const StandInScreen screen = at_scale({1920, 1080}, 180);
    StandIn compositor(screen, Release::at_once);
    ASSERT_TRUE(compositor.ok()) << compositor.trouble();
    StandInGame game(compositor, screen);
    const Layout& at = game.layout();

    ASSERT_TRUE(game.shows_only(at.title_screen())) << "no title: " << game.process().err();
    ASSERT_TRUE(game.click(at.start_joc(), at.choice_screen()));
    ASSERT_TRUE(game.shows_only(at.choice_screen())) << "no game choice";
    ASSERT_TRUE(game.click_and_stay(at.joc_nou()));
    const gfx::Placement p = as_laid_out({screen.width, screen.height});
    const Box heading = placed(at.heading(), p), under = placed(at.level(1), p);
    ASSERT_TRUE(game.shows([&](const Image& now) {
        return now.count(heading, rgb::yellow) > 0 && now.count(under, rgb::green) > 0;
    })) << "the levels did not come with \"Usor\" lit under the pointer";
    EXPECT_EQ(compositor.buffers_made(), 1);
}

// Held, the second buffer goes once the game has rested a second and comes
// again at the next drawing, so how many are made depends on the pauses.
INSTANTIATE_TEST_SUITE_P(Releases, Buffers,
                         testing::Values(ReleaseCase{"released_at_once", Release::at_once, 1, 1},
                                         ReleaseCase{"held_until_the_next_commit", Release::at_next_commit,
                                                     std::nullopt, 2}),
                         case_named);

// ---- Pauses ---------------------------------------------------------------------

// What is drawn before a pause (the game's delay()) is on the screen during
// the pause, not only at the next look at the input after it.
TEST(Pauses, APictureDrawnBeforeAPauseIsShownDuringIt) {
    const StandInScreen screen = at_scale({1920, 1080}, 120);
    StandIn compositor(screen, Release::at_next_commit);
    ASSERT_TRUE(compositor.ok()) << compositor.trouble();
    Spawn spawn;
    spawn.args = {PAUSE_PROBE};
    spawn.env = compositor.env();
    Process probe(spawn);
    ASSERT_TRUE(probe.started());
    ASSERT_EQ(probe.line(std::chrono::seconds(10)), "pausing") << probe.err();
    const Box square = placed(Box{10, 10, 100, 100}, as_laid_out({screen.width, screen.height}));
    EXPECT_TRUE(steady_picture([&] { return compositor.picture(); },
                               [&](const Image& now) { return now.count(square, 0x44CC22) == square.w * square.h; }))
        << "the square drawn before the pause was not shown during it";
}

}  // namespace
