// Waiting for input and showing the drawing: every polling loop of the game
// waits once per pass with nothing new, never while an event it has not seen
// is there, and every change is shown before each wait.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "graphics/display.h"
#include "graphics/graphics.h"
#include "graphics/headless/fixed_text.h"
#include "graphics/headless/headless.h"
#include "graphics/text.h"

namespace {

using headless::rgb;
using headless::ScriptEnded;
using headless::Session;

struct Seen {
    int x, y, key;  // key -1: the pass found no key
    bool operator==(const Seen&) const = default;
};

// The menu screens' polling loop: a key, else forget presses and read the
// pointer. Counts the waits that fall inside the mouse part of a pass.
std::vector<Seen> menu_loop(const Session& s, int& mid_pass_waits) {
    std::vector<Seen> passes;
    try {
        for (;;) {
            if (kbhit()) {
                passes.push_back({-1, -1, getch()});
                continue;
            }
            const int before = s.waits();
            clearmouseclick(WM_LBUTTONDOWN);
            const int x = mousex(), y = mousey();
            mid_pass_waits += s.waits() - before;
            passes.push_back({x, y, -1});
        }
    } catch (const ScriptEnded&) {
    }
    return passes;
}

TEST(Waiting, MenuLoopWaitsOncePerEventAndSeesEachOne) {
    Session s(200, 200);
    // The second move changes nothing visible; it still counts as an event.
    s.move(10, 20).move(10, 20).key('q').move(30, 40).press().move(50, 60);
    int mid_pass_waits = 0;
    const std::vector<Seen> passes = menu_loop(s, mid_pass_waits);
    // The first pass runs at once; then one wait, at the head of a pass, and
    // one pass per event (the press is forgotten by the next pass); a last
    // wait ends the script.
    EXPECT_EQ(s.waits(), 7);
    EXPECT_EQ(mid_pass_waits, 0);
    const std::vector<Seen> expected = {
        {0, 0, -1},   {10, 20, -1}, {10, 20, -1}, {-1, -1, 'q'}, {10, 20, -1},
        {30, 40, -1}, {30, 40, -1}, {50, 60, -1},
    };
    EXPECT_EQ(passes, expected);
    EXPECT_FALSE(ismouseclick(WM_LBUTTONDOWN));
}

// The hover loop of a button whose box is x <= 100: returns whether a press
// ended it.
bool hover_loop(int& turns) {
    int x = mousex(), y = mousey();
    while (x <= 100 && y >= 0) {
        ++turns;
        x = mousex();
        y = mousey();
        if (ismouseclick(WM_LBUTTONDOWN)) return true;
    }
    return false;
}

TEST(Waiting, HoverLoopWaitsOncePerTurnAndCatchesThePress) {
    Session s(200, 200);
    s.move(50, 50).move(60, 60).move(70, 70).press();
    int turns = 0;
    EXPECT_TRUE(hover_loop(turns));
    EXPECT_EQ(turns, 4);  // one turn per event
    EXPECT_EQ(s.waits(), 4);
    EXPECT_TRUE(s.script_done());
}

TEST(Waiting, HoverLoopEndsWhenThePointerLeaves) {
    Session s(200, 200);
    s.move(50, 50).move(150, 50);
    int turns = 0;
    EXPECT_FALSE(hover_loop(turns));
    EXPECT_EQ(s.waits(), 2);
    EXPECT_THROW(hover_loop(turns), ScriptEnded);  // a loop with nothing left to see
}

TEST(Waiting, BoardKeysAreReadWithoutWaitingInBetween) {
    Session s(200, 200);
    s.keys("123").arrow(72);
    std::string read;
    try {
        for (;;) {  // the board's pass: keys, or else the back button check
            if (kbhit()) {
                const int c = getch();
                read += c == 0 ? std::string("^") + static_cast<char>(getch()) : std::string(1, static_cast<char>(c));
                if (c == 0) delay(10);
                continue;
            }
            clearmouseclick(WM_LBUTTONDOWN);
            mousex();
            mousey();
        }
    } catch (const ScriptEnded&) {
    }
    EXPECT_EQ(read, "123^H");
    EXPECT_EQ(s.waits(), 5);
    EXPECT_EQ(s.delayed_ms(), 10);
}

TEST(Waiting, ChecksSeeWhatWasDrawnBeforeTheWait) {
    Session s(100, 100);
    setcolor(YELLOW);
    line(0, 5, 99, 5);
    bool checked = false;
    s.check([&] {
        EXPECT_TRUE(s.all(0, 5, 99, 5, rgb(YELLOW)));
        checked = true;
    });
    int mid_pass_waits = 0;
    menu_loop(s, mid_pass_waits);
    EXPECT_TRUE(checked);
}

// A back end that logs what the layer asks of it; each wait delivers the next
// batch of input at once, as a real window may.
class LoggingDisplay : public gfx::Display {
public:
    std::vector<std::string> log;
    std::vector<std::function<void(gfx::InputState&)>> batches;
    std::uint32_t pixels[16 * 16] = {};
    std::vector<gfx::Rect> presented;

    gfx::Size screen_size() override { return {16, 16}; }
    gfx::PixelBuffer open(int, int, const char*) override { return {pixels, 16, 16, 16}; }
    void close() override { log.push_back("close"); }
    void present(const gfx::Rect* rects, int count) override {
        presented.insert(presented.end(), rects, rects + count);
        std::string entry = "present";
        for (int i = 0; i < count; ++i)
            entry += " " + std::to_string(rects[i].x) + "," + std::to_string(rects[i].y) + "," +
                     std::to_string(rects[i].w) + "," + std::to_string(rects[i].h);
        log.push_back(entry);
    }
    void pump(gfx::InputState& input, bool wait) override {
        if (!wait) return;
        log.push_back("wait");
        if (batches.empty()) throw ScriptEnded();
        batches.front()(input);
        batches.erase(batches.begin());
    }
    void sleep_ms(int ms) override { log.push_back("sleep " + std::to_string(ms)); }
};

struct Installed {
    explicit Installed(gfx::Display* d) : previous(gfx::use_display(d)) {}
    ~Installed() {
        closegraph(-2);
        gfx::use_display(previous);
    }
    gfx::Display* previous;
};

TEST(Waiting, PresentsChangesBeforeWaitingAndCopesWithEventsTogether) {
    LoggingDisplay d;
    d.batches.push_back([](gfx::InputState& in) {  // a key and a move in one go
        in.keys.push_back('7');
        in.mouse_x = 9;
        in.mouse_y = 4;
    });
    Installed installed(&d);
    gfx::TextRenderer* previous = gfx::use_text(&headless::fixed_text());
    initwindow(16, 16, "t", 0, 0, false, true);
    d.log.clear();

    setcolor(WHITE);
    line(2, 3, 5, 3);
    EXPECT_EQ(kbhit(), 0);
    EXPECT_EQ(kbhit(), 1);  // waited, after showing the line
    EXPECT_EQ(getch(), '7');
    EXPECT_EQ(kbhit(), 0);  // the key was acted on: no wait yet
    clearmouseclick(WM_LBUTTONDOWN);
    EXPECT_EQ(mousex(), 9);  // the move that came with the key, without a wait
    EXPECT_EQ(mousey(), 4);
    delay(10);
    EXPECT_THROW(kbhit(), ScriptEnded);
    const std::vector<std::string> expected = {"present 2,3,4,1", "wait", "sleep 10", "wait"};
    EXPECT_EQ(d.log, expected);
    gfx::use_text(previous);
}

TEST(Presenting, EveryDrawnPixelIsInAPresentedRectangle) {
    LoggingDisplay d;
    Installed installed(&d);
    gfx::TextRenderer* previous = gfx::use_text(&headless::fixed_text());
    initwindow(16, 16, "t", 0, 0, false, true);
    d.presented.clear();
    d.log.clear();

    setcolor(WHITE);
    for (int k = 0; k < 20; ++k) line(k % 16, k / 2, (k * 7) % 16, 15 - k % 5);  // more than the list holds
    setfillstyle(SOLID_FILL, RED);
    const int quad[] = {-3, 12, -3, 20, 3, 20, 3, 12};
    fillpoly(4, quad);
    settextstyle(SANS_SERIF_FONT, HORIZ_DIR, 3);
    setbkcolor(BLUE);
    outtextxy(10, -20, "ab");  // only its lower part is on the canvas
    kbhit();

    ASSERT_EQ(d.log.size(), 1u);
    EXPECT_LE(d.presented.size(), 16u);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            if (d.pixels[y * 16 + x] == 0) continue;
            bool covered = false;
            for (const gfx::Rect& r : d.presented)
                covered = covered || (x >= r.x && x < r.x + r.w && y >= r.y && y < r.y + r.h);
            EXPECT_TRUE(covered) << x << "," << y;
        }
    for (const gfx::Rect& r : d.presented)  // and nothing off the canvas
        EXPECT_TRUE(r.x >= 0 && r.y >= 0 && r.w > 0 && r.h > 0 && r.x + r.w <= 16 && r.y + r.h <= 16);
    gfx::use_text(previous);
}

}  // namespace
