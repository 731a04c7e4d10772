// The window's size changing under the game: on every screen, the picture
// afterwards is the one a game started at the new size shows in the same
// state, pixel for pixel, and the game plays on there.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "board/geometry.h"
#include "game_fixture.h"
#include "graphics/headless/headless.h"
#include "graphics/key_codes.h"
#include "screens/back_button.h"
#include "screens/screens.h"
#include "shell/game.h"
#include "state/state.h"

namespace shell_test {
namespace {

// Where the tests click and hover at one window size, from the game's own
// layouts (measured before the game opens its window).
struct Places {
    Point start, instructions, joc_nou, usor, back;
};

Point centre_of(const TextButton& b) { return {(b.left + b.right) / 2, (b.top + b.bottom) / 2}; }

Places places_at(gfx::Size size) {
    const TitleLayout t = title_layout(size.width, size.height);
    return {centre_of(t.start_joc), centre_of(t.instructiuni),
            centre_of(game_choice_layout(size.width, size.height).joc_nou),
            centre_of(level_layout(size.width, size.height).buttons[0]),
            centre_of(::back_button(size.width, size.height))};
}

using Pixels = std::vector<std::uint32_t>;

// One game from the start: the name "Ana", the test library, a screen of
// `first` pixels at scale 1 with the real faces.
struct Run {
    explicit Run(gfx::Size first)
        : s(first.width, first.height, {.font = headless::Font::real, .open_window = false}) {
        reset_game_state();
        write_library(dir.path());
    }
    void click(Point p) { s.click(p.x, p.y); }
    void hover(Point p) { s.move(p.x, p.y); }
    void park() { s.move(1, 1); }
    void grab(Pixels& into) {
        s.check([this, &into] {
            into.clear();
            for (int y = 0; y < s.height(); ++y)
                for (int x = 0; x < s.width(); ++x) into.push_back(s.pixel(x, y));
        });
    }

    WorkDir dir;
    ConsoleScript console{"Ana\n"};
    headless::Session s;
};

// A screen of the game: the way there from the title, the button hovered on
// it, and a click that plays on from it.
struct ScreenCase {
    const char* name;
    std::function<void(Run&, const Places&)> reach;
    std::function<void(Run&, const Places&)> hover;  // may be empty
    std::function<void(Run&, const Places&)> play_on;
};

void to_board(Run& r, const Places& p) {
    r.click(p.start);
    r.click(p.joc_nou);
    r.click(p.usor);
}

const ScreenCase screens[] = {
    {"title, a button hovered", [](Run&, const Places&) {},
     [](Run& r, const Places& p) { r.hover(p.instructions); },
     [](Run& r, const Places&) { r.s.press(); }},
    {"rules", [](Run& r, const Places& p) { r.click(p.instructions); }, nullptr,
     [](Run& r, const Places& p) { r.click(p.back); }},
    {"game choice", [](Run& r, const Places& p) { r.click(p.start); }, nullptr,
     [](Run& r, const Places& p) { r.click(p.joc_nou); }},
    {"levels",
     [](Run& r, const Places& p) {
         r.click(p.start);
         r.click(p.joc_nou);
     },
     nullptr, [](Run& r, const Places& p) { r.click(p.usor); }},
    // A wrong digit in the centre, the cursor moved off it.
    {"a board in play",
     [](Run& r, const Places& p) {
         to_board(r, p);
         r.s.key('1').arrow(77).arrow(80);
     },
     nullptr, [](Run& r, const Places& p) { r.click(p.back); }},
    {"the winner",
     [](Run& r, const Places& p) {
         to_board(r, p);
         r.s.key('0' + centre_solution);
     },
     nullptr, [](Run& r, const Places& p) { r.click(p.back); }},
};

// The screen reached at `sizes.front()`, the window then resized to each of
// the others; its picture at the end, and after playing on from it.
struct Shown {
    Pixels screen, after;
};

Shown played(const ScreenCase& c, const std::vector<gfx::Size>& sizes) {
    Run r(sizes.front());
    const Places first = places_at(sizes.front()), last = places_at(sizes.back());
    c.reach(r, first);
    // A button lit as the size changes goes out with the old picture.
    if (c.hover) c.hover(r, first); else r.park();
    for (std::size_t k = 1; k < sizes.size(); ++k) r.s.resize(sizes[k].width, sizes[k].height);
    // Back at the first size the pointer rests on the same button, and the
    // button is lit again without a move of it.
    if (c.hover) c.hover(r, last); else r.park();
    Shown shown;
    r.grab(shown.screen);
    c.play_on(r, last);
    r.park();
    r.grab(shown.after);
    r.s.key(key_code::esc);
    EXPECT_EQ(run_game(), 0);
    EXPECT_TRUE(r.s.script_done());
    return shown;
}

TEST(Resize, EveryScreenAsAFreshStartAtTheNewSizeAndPlayedOn) {
    const std::vector<std::vector<gfx::Size>> changes = {
        {{1920, 1080}, {1024, 768}, {1920, 1080}},
        {{1920, 1080}, {1280, 800}},
        {{1920, 1080}, {1024, 768}},
    };
    for (const ScreenCase& c : screens) {
        for (const auto& sizes : changes) {
            SCOPED_TRACE(std::string(c.name) + ", ending at " + std::to_string(sizes.back().width) + "x" +
                         std::to_string(sizes.back().height));
            const Shown fresh = played(c, {sizes.back()});
            const Shown changed = played(c, sizes);
            ASSERT_FALSE(fresh.screen.empty());
            EXPECT_TRUE(changed.screen == fresh.screen) << "the screen differs from a fresh start";
            EXPECT_TRUE(fresh.after != fresh.screen) << "playing on changed nothing";
            EXPECT_TRUE(changed.after == fresh.after) << "the click after the change did not land";
        }
    }
}

}  // namespace
}  // namespace shell_test
