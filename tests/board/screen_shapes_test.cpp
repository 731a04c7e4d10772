// Every screen on screens of every shape: the usual ones, the very wide and
// the upright, which the game lays out in a box of a shape it is whole on.
// Each screen stays on the screen with its texts apart; through a tour of
// the whole board (every cell visited, digits typed and erased, the pointer
// on "Înapoi") the lines and the border stay as freshly drawn, and back on
// the starting cell the screen is the fresh drawing of the board as left.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "board/board.h"
#include "board/geometry.h"
#include "board_fixture.h"
#include "graphics/display.h"
#include "graphics/graphics.h"
#include "graphics/headless/headless.h"
#include "graphics/text.h"
#include "picture.h"
#include "screens/back_button.h"
#include "screens/screens.h"
#include "screens/window_size.h"
#include "support/screen_layout.h"

namespace {

using fixture::Picture;
using headless::Session;
using screen_layout::Box;

const std::string empty_board(81, '.');
const std::uint32_t grid = headless::rgb(15041331), block = headless::rgb(6669164);

// Upright screens (a 4:3 and a 16:9 monitor turned, a 10-inch tablet, a
// 16:10 monitor turned), a strip of a video wall, and shapes the layout is
// whole on: square, 3.2:1, 32:9, 21:9 and the smallest usual.
const gfx::Size shapes[] = {{768, 1024}, {800, 1280}, {1080, 1920}, {1200, 1920}, {3840, 720},
                            {1024, 1024}, {2560, 800}, {5120, 1440}, {3440, 1440}, {800, 600}};

// A full-screen game on a monitor of `screen` pixels, laid out as it lays
// itself out there.
std::unique_ptr<Session> full_screen(gfx::Size screen) {
    reset_game_state();
    auto s = std::make_unique<Session>(screen, headless::Options{.font = headless::Font::real});
    take_window_size();
    return s;
}

// The board screen of `shown` (the puzzle when empty) on a screen of
// `screen` pixels, as it waits for input after the steps of `play`.
Picture board_screen(gfx::Size screen, std::string_view shown,
                     const std::function<void(Session&)>& play) {
    const auto session = full_screen(screen);
    Session& s = *session;
    fixture::set_up(fixture::solution, fixture::puzzle, shown);
    Picture picture;
    play(s);
    s.check([&] { picture = fixture::grab(s); });
    s.key(27);
    EXPECT_EQ(joc(), 0);
    EXPECT_TRUE(s.script_done());
    return picture;
}

// The screens whose layout on maxx x maxy is not whole, with what is wrong:
// a text not inside the area or touching another (the rule lines only
// against "Înapoi"), or the board's square and border not inside it.
std::string layout_faults(int maxx, int maxy) {
    std::string faults;
    // Off the area's outermost rows and columns, too.
    const auto inside = [&](const Box& b) { return b.x > 0 && b.y > 0 && b.x + b.w < maxx && b.y + b.h < maxy; };
    const auto apart = [](const Box& a, const Box& b) {
        return a.x + a.w < b.x || b.x + b.w < a.x || a.y + a.h < b.y || b.y + b.h < a.y;
    };
    const auto texts = [&](const char* screen, const std::vector<Box>& boxes) {
        for (std::size_t k = 0; k < boxes.size(); ++k) {
            bool whole = inside(boxes[k]);
            for (std::size_t n = k + 1; n < boxes.size(); ++n) whole = whole && apart(boxes[k], boxes[n]);
            if (!whole) faults += std::string(screen) + " text " + std::to_string(k + 1) + "; ";
        }
    };
    const screen_layout::Title t = screen_layout::title(maxx, maxy);
    texts("title", {t.start_joc, t.instructiuni});
    const screen_layout::Rules r = screen_layout::rules(maxx, maxy);
    for (const Box& line : r.lines) texts("rules", {r.back, line});
    const screen_layout::Choice c = screen_layout::choice(maxx, maxy);
    texts("game choice", {c.joc_nou, c.joc_anterior, c.back});
    const screen_layout::Levels l = screen_layout::levels(maxx, maxy);
    texts("levels", {l.heading, l.level[0], l.level[1], l.level[2], l.back});
    const screen_layout::Winner w = screen_layout::winner(maxx, maxy, "Alexandra!", "01:02:05");
    texts("winner", {w.felicitari, w.name, w.terminat, w.time, w.back});
    // "Înapoi" may stand on the border: the board's drawing keeps both whole.
    const screen_layout::Board b = screen_layout::board(maxx, maxy);
    if (!inside({b.dsx - 10, b.dsy - 10, b.d + 21, b.d + 21}) || !inside(b.back)) faults += "board; ";
    return faults;
}

// From (5, 5) up to (1, 1), then along each row, there and back, over every
// cell: a wrong digit and "0", and on every other cell the wrong digit again
// (a given cell ignores them all); the pointer on "Înapoi" and off it at
// row 5 and at the end; then back to (5, 5). `after(s)` follows every step.
void tour(Session& s, int back_x, int back_y, const std::function<void(Session&)>& after) {
    const auto step = [&](auto&& add) {
        add();
        after(s);
    };
    const auto back_button = [&] {
        step([&] { s.move(back_x, back_y); });
        step([&] { s.move(1, 1); });
    };
    for (int k = 0; k < 4; ++k) {
        step([&] { s.arrow(72); });
        step([&] { s.arrow(75); });
    }
    for (int j = 1; j <= 9; ++j) {
        for (int n = 0; n < 9; ++n) {
            const int i = j % 2 == 1 ? n + 1 : 9 - n;
            if (n > 0) step([&] { s.arrow(j % 2 == 1 ? 77 : 75); });
            const char wrong = static_cast<char>('1' + (fixture::solution[(j - 1) * 10 + i - 1] - '0') % 9);
            step([&] { s.key(wrong); });
            step([&] { s.key('0'); });
            if ((i + j) % 2 == 0) step([&] { s.key(wrong); });
        }
        if (j == 5) back_button();
        if (j < 9) step([&] { s.arrow(80); });
    }
    back_button();
    for (int k = 0; k < 4; ++k) {
        step([&] { s.arrow(72); });
        step([&] { s.arrow(75); });
    }
}

TEST(ScreenShapes, PlayKeepsTheLinesWholeAndLeavesNothingBehind) {
    // Among them: a 54-pixel cell under a 47-pixel digit box (2560x800);
    // "Înapoi" on the border (1024x1024).
    for (const gfx::Size screen : shapes) {
        SCOPED_TRACE(testing::Message() << screen.width << "x" << screen.height);
        const Picture fresh_grid = board_screen(screen, empty_board, [](Session&) {});
        std::vector<std::size_t> lines;
        for (std::size_t k = 0; k < fresh_grid.pixels.size(); ++k)
            if (fresh_grid.pixels[k] == grid || fresh_grid.pixels[k] == block) lines.push_back(k);
        ASSERT_GT(lines.size(), 20000u);

        gfx::TextRenderer& text = gfx::embedded_text();
        const BoardGeometry g = board_geometry(layout.maxx, layout.maxy,
                                               text.width(SANS_SERIF_FONT, back_size, back_label),
                                               text.height(SANS_SERIF_FONT, back_size));
        int steps = 0, damaged = 0;
        std::string first;
        const Picture toured = board_screen(screen, {}, [&](Session& s) {
            tour(s, (g.dax + g.dix) / 2, (g.day + g.diy) / 2, [&](Session& at_step) {
                at_step.check([&, shown = &at_step, step = ++steps] {
                    for (const std::size_t k : lines) {
                        const int x = static_cast<int>(k) % shown->width();
                        const int y = static_cast<int>(k) / shown->width();
                        if (shown->pixel(x, y) == fresh_grid.pixels[k]) continue;
                        if (damaged++ == 0) {
                            char where[96];
                            std::snprintf(where, sizeof where, "step %d: (%d, %d) is %06X, want %06X", step,
                                          x, y, shown->pixel(x, y), fresh_grid.pixels[k]);
                            first = where;
                        }
                    }
                });
            });
        });
        EXPECT_GT(steps, 300);
        EXPECT_EQ(damaged, 0) << "line and border pixels changed by play; first at " << first;

        const std::string left = fixture::rows_of(board.M);
        const Picture fresh = board_screen(screen, left, [](Session&) {});
        std::size_t wrong = 0, first_wrong = 0;
        for (std::size_t k = 0; k < fresh.pixels.size(); ++k)
            if (toured.pixels[k] != fresh.pixels[k] && wrong++ == 0) first_wrong = k;
        EXPECT_EQ(wrong, 0u) << "the toured screen differs from the fresh one, first at ("
                             << first_wrong % fresh.width << ", " << first_wrong / fresh.width << ")";
    }
}

// Lit pixels on the screen's outermost rows and columns, or outside the box
// that `at` places the layout in.
int stray_pixels(const Picture& p, const gfx::Placement& at) {
    int stray = 0;
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) {
            const bool edge = x == 0 || y == 0 || x == p.width - 1 || y == p.height - 1;
            const bool boxed = x >= at.x && y >= at.y && x < at.x + at.pixels.width && y < at.y + at.pixels.height;
            stray += (edge || !boxed) && p.at(x, y) != 0;
        }
    return stray;
}

TEST(ScreenShapes, EveryScreenIsWholeOnEveryShape) {
    for (const gfx::Size screen : shapes) {
        SCOPED_TRACE(testing::Message() << screen.width << "x" << screen.height);
        const auto s = full_screen(screen);
        EXPECT_EQ(layout_faults(layout.maxx, layout.maxy), "");
        const auto on_screen = [&](const char* name) {
            return [&, name] { EXPECT_EQ(stray_pixels(fixture::grab(*s), s->placement()), 0) << name; };
        };
        interfata();
        on_screen("title")();
        cleardevice();
        instructiuni();
        on_screen("rules")();
        cleardevice();
        s->check(on_screen("game choice")).key(27);
        EXPECT_EQ(alegere_joc(), 0);
        cleardevice();
        s->check(on_screen("levels")).key(27);
        EXPECT_EQ(alegere_dificultate(), 0);
        std::strcpy(player.sir, "Alexandra!");
        board.timp = 3725;
        cleardevice();
        draw_winner();
        on_screen("winner")();
        cleardevice();
        fixture::set_up(fixture::solution, fixture::puzzle);
        // The border at its four corners, where the layout puts them.
        const screen_layout::Board b = screen_layout::board(layout.maxx, layout.maxy);
        s->check(on_screen("board")).check([&] {
            const gfx::Placement at = s->placement();
            const auto shown = [&](int x, int y) {
                const int sx = at.x + at.scale.to_screen(x), sy = at.y + at.scale.to_screen(y);
                const bool on = sx >= 0 && sy >= 0 && sx < s->width() && sy < s->height();
                return on ? s->pixel(sx, sy) : 0u;
            };
            for (const int x : {b.dsx - 5, b.dsx + b.d + 5})
                for (const int y : {b.dsy - 5, b.dsy + b.d + 5}) EXPECT_EQ(shown(x, y), block);
            if (const char* shots = std::getenv("TALVENORIX_SHOTS_DIR"); shots != nullptr && *shots != '\0') {
                EXPECT_TRUE(s->save_png(std::string(shots) + "/board-" + std::to_string(screen.width) + "x" +
                                        std::to_string(screen.height) + ".png"));
            }
        });
        s->key(27);
        EXPECT_EQ(joc(), 0);
    }
}

TEST(ScreenShapes, TheRangeOfShapesIsWhereEveryLayoutIsWhole) {
    const Session measuring(1024, 768, {.font = headless::Font::real});
    // Every height a logical area has: 768 rows on screens of fewer, up to
    // 1349 at one screen pixel per logical pixel.
    int wrong = 0;
    std::string first;
    for (int h = 768; h <= 1349; ++h) {
        int narrowest = 0, widest = 0;
        for (int w = 1; w <= 4 * h + h / 2; ++w)
            if (gfx::whole_shape({w, h})) {
                if (narrowest == 0) narrowest = w;
                widest = w;
            }
        ASSERT_GT(narrowest, 0) << h;
        for (int w = narrowest; w < widest + 97; w += 97) {
            const int at = std::min(w, widest);
            const std::string faults = layout_faults(at, h);
            if (!faults.empty() && wrong++ == 0) first = std::to_string(at) + "x" + std::to_string(h) + ": " + faults;
        }
    }
    EXPECT_EQ(wrong, 0) << "shapes in the range whose layout is not whole; first " << first;
    // Just past the bounds: the longest rule line cut at the right; the
    // board's border off the sides; "Înapoi" on the last rule line.
    EXPECT_NE(layout_faults(846, 768), "");
    EXPECT_NE(layout_faults(1147, 1337), "");
    EXPECT_NE(layout_faults(3341, 772), "");
}

// The game told the logical pixel under the pointer, through the box: a
// press in the black around it, level with "Start joc", is seen by no
// button; one on the label, through the screen's pixels, chooses it.
TEST(ScreenShapes, TheBlackAroundTheBoxTakesNoClick) {
    for (const gfx::Size screen : {gfx::Size{1080, 1920}, gfx::Size{3840, 720}}) {
        SCOPED_TRACE(testing::Message() << screen.width << "x" << screen.height);
        for (const bool on_label : {false, true}) {
            const auto s = full_screen(screen);
            const gfx::Placement at = s->placement();
            ASSERT_TRUE(at.x > 0 || at.y > 0);
            const Box label = screen_layout::title(layout.maxx, layout.maxy).start_joc;
            const int x = at.x + at.scale.to_screen(label.centre_x());
            const int y = at.y + at.scale.to_screen(label.centre_y());
            const int after_x = at.x + at.pixels.width, after_y = at.y + at.pixels.height;
            interfata();
            if (at.x > 0) s->move_on_screen(at.x - 1, y).press().move_on_screen(after_x, y).press();
            if (at.y > 0) s->move_on_screen(x, at.y - 1).press().move_on_screen(x, after_y).press();
            if (on_label) s->move_on_screen(x, y).press();
            s->key(27);
            EXPECT_EQ(button_loop(title_buttons(), true), on_label ? 1 : 0);
        }
    }
}

}  // namespace
