// Text buttons: hit boxes and how the polling loop answers a player.
#include "screens/button.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <vector>

#include "screens/screen_fixture.h"
#include "screens/screens.h"

namespace {

using screens_test::label_at;
using screens_test::open_screen;

// Plays scripted pointer moves, presses and keys against button_loop on a headless screen, and
// checks both its answer and the pixels it leaves. Script steps are queued first and take effect
// while the loop polls, so a check() placed between two steps sees the screen at that moment. The
// loop answers with the position of the pressed button, counted from 1, or 0 when ESC ends it.
// Buttons are drawn green under the pointer and yellow again once it leaves.
struct HitCase {
    const char* what;
    int width, height;
    std::function<std::vector<TextButton>()> draw;  // draws the screen, gives its buttons
    int x, y;
    int32 result;  // of a press at (x, y): 1 hit, 0 missed (then ESC)
};

std::vector<TextButton> one_label() {
    return {label_button("Greu", 100, 100, 6)};  // 104 x 53: box 100..204 x 100..153
}

// The screen function runs first because the boundary cases are about the box of a button that is
// really on screen, label included.
std::vector<TextButton> instructions() {
    instructiuni();  // at 1026 x 793: box 40..196 x 701..753
    const auto b = instructions_button();
    return {b.begin(), b.end()};
}

std::vector<TextButton> title() {
    interfata();  // at 1141 x 793: gap 100; "Instructiuni" 561..1041
    const auto b = title_buttons();
    return {b.begin(), b.end()};
}

TEST(TextButton, HitBoxesAreClosed) {
    const HitCase cases[] = {
        {"left-top corner", 300, 200, one_label, 100, 100, 1},
        {"right-bottom corner", 300, 200, one_label, 204, 153, 1},
        {"left of the box", 300, 200, one_label, 99, 120, 0},
        {"right of the box", 300, 200, one_label, 205, 120, 0},
        {"above the box", 300, 200, one_label, 150, 99, 0},
        {"below the box", 300, 200, one_label, 150, 154, 0},
        // The instructions button is 53 rows high whatever its label's height.
        {"instructions top-left", 1026, 793, instructions, 40, 701, 1},
        {"instructions bottom-right", 1026, 793, instructions, 196, 753, 1},
        {"instructions right of box", 1026, 793, instructions, 197, 753, 0},
        {"instructions left of box", 1026, 793, instructions, 39, 701, 0},
        {"instructions above box", 1026, 793, instructions, 40, 700, 0},
        {"instructions below box, on the label", 1026, 793, instructions, 100, 754, 0},
        {"title Start joc left edge", 1141, 793, title, 100, 543, 1},
        {"title left of Start joc", 1141, 793, title, 99, 543, 0},
        {"title Instructiuni right edge", 1141, 793, title, 1041, 623, 2},
        {"title right of Instructiuni", 1141, 793, title, 1042, 623, 0},
        {"title below Instructiuni", 1141, 793, title, 1041, 624, 0},
    };
    for (const HitCase& c : cases) {
        SCOPED_TRACE(c.what);
        // A new session for each case: after a hit the queued ESC is not needed, and it must not
        // leak into the next case.
        auto s = open_screen(c.width, c.height);
        // Has to follow open_screen, since the title and instructions cases draw on the current
        // session and use its size.
        const std::vector<TextButton> buttons = c.draw();
        // A hit ends the loop at the press. On a miss the loop goes on to the ESC (27) and gives
        // 0, so no case can hang.
        s->move(c.x, c.y).press().key(27);
        EXPECT_EQ(button_loop(buttons, true), c.result);
    }
}

TEST(TextButton, PressStaysGreenAndEndsAtOnce) {
    auto s = open_screen(300, 200);
    const auto buttons = one_label();
    s->move(150, 120).press();
    EXPECT_EQ(button_loop(buttons, true), 1);
    EXPECT_TRUE(label_at(*s, 100, 100, "Greu", 6, GREEN));
    // The press was the last step, so an empty script shows that the loop needed nothing after it.
    EXPECT_TRUE(s->script_done());
}

TEST(TextButton, PressBetweenButtonsThenMoveOntoOneSelectsNothing) {
    auto s = open_screen(1141, 793);
    const auto buttons = title();
    // x = 500 lies in the space between "Start joc", which ends at 460, and "Instructiuni", which
    // starts at 561. The press is used up there; moving onto a button afterwards only lights it.
    s->move(500, 560).press().move(150, 560);
    s->check([&] { EXPECT_TRUE(label_at(*s, 100, 543, "Start joc", 8, GREEN)); });
    // The pointer moves off first, because a key is not acted on while it rests on a button.
    s->move(10, 10).key(27);
    EXPECT_EQ(button_loop(buttons, true), 0);
    EXPECT_TRUE(label_at(*s, 100, 543, "Start joc", 8, YELLOW));
}

TEST(TextButton, KeysWaitWhileThePointerRestsOnAButton) {
    auto s = open_screen(300, 200);
    const auto buttons = one_label();
    s->move(150, 120).key(27);
    // ESC is already queued here, yet the loop is still running with the label green: the key is
    // held back until the move to (10, 10).
    s->check([&] { EXPECT_TRUE(label_at(*s, 100, 100, "Greu", 6, GREEN)); });
    s->move(10, 10);
    EXPECT_EQ(button_loop(buttons, true), 0);
    EXPECT_TRUE(s->script_done()) << "ESC acted before the pointer left the button";
    EXPECT_TRUE(label_at(*s, 100, 100, "Greu", 6, YELLOW));
}

TEST(TextButton, OtherKeysAreDroppedCodeByCode) {
    auto s = open_screen(300, 200);
    const auto buttons = one_label();
    // An arrow's second code (72, 'H') and a letter must neither end the loop
    // nor draw anything.
    s->key('a').arrow(72).key(13);
    // Black everywhere also shows that one_label only describes its button; the loop draws it when
    // the pointer comes over it.
    s->check([&] { EXPECT_TRUE(s->all(0, 0, 299, 199, headless::rgb(BLACK))); });
    s->click(150, 120);
    EXPECT_EQ(button_loop(buttons, true), 1);
}

// The boxes share 60..114 x 30..63, and (100, 50) lies inside that. Trying both orders shows that
// the place in the list decides, not the position on the screen: the answer is 1 each time, and
// the label lit is the first one passed.
TEST(TextButton, OverlappingBoxesGiveTheEarlierButton) {
    const auto usor = [] { return label_button("Usor", 10, 10, 6); };  // 10..114 x 10..63
    const auto greu = [] { return label_button("Greu", 60, 30, 6); };  // 60..164 x 30..83
    for (bool usor_first : {true, false}) {
        auto s = open_screen(300, 200);
        const std::array order = usor_first ? std::array{usor(), greu()} : std::array{greu(), usor()};
        s->click(100, 50);
        EXPECT_EQ(button_loop(order, true), 1);
        EXPECT_TRUE(label_at(*s, order[0].left, order[0].top, order[0].label, 6, GREEN));
    }
}

TEST(TextButton, NothingIsDrawnWhileThePointerSweepsEmptySpace) {
    auto s = open_screen(1141, 793);
    const auto buttons = title();
    const std::uint32_t black = headless::rgb(BLACK);
    // Wipe the screen: any redraw during the sweep would show on it.
    s->check([] { cleardevice(); });
    // y stays within 300..499, above the button row that starts at 543, so no step of the sweep
    // touches a box.
    for (int x = 0; x < 1141; x += 37) {
        s->move(x, 300 + x % 200);
    }
    s->check([&] { EXPECT_TRUE(s->all(0, 0, 1140, 792, black)); });
    // Passing over a button does draw it, and only it.
    s->move(150, 560).move(150, 700);
    // Entering "Start joc" and leaving it below its bottom edge (623) has drawn it green and then
    // yellow again. The "Instructiuni" area stays wiped, so the loop repaints single buttons and
    // not the whole row.
    s->check([&] {
        EXPECT_TRUE(label_at(*s, 100, 543, "Start joc", 8, YELLOW));
        EXPECT_TRUE(s->all(561, 543, 1040, 622, black));
    });
    s->key(27);
    EXPECT_EQ(button_loop(buttons, true), 0);
}

}  // namespace
