// Keyboard and mouse functions: the key queue, the remembered left press.
#include <gtest/gtest.h>

#include <vector>

#include "graphics/graphics.h"
#include "graphics/headless/headless.h"

namespace {

using headless::ScriptEnded;
using headless::Session;

// Reads keys the way the board does (one per pass) until the script ends.
std::vector<int> read_all_keys() {
    std::vector<int> codes;
    try {
        for (;;)
            if (kbhit()) codes.push_back(getch());
    } catch (const ScriptEnded&) {
    }
    return codes;
}

TEST(Keys, ComeOutOldestFirstAsSignedBytes) {
    Session s(100, 100);
    s.key('5').arrow(80).key(27).key(0xCE).keys("a0");
    EXPECT_EQ(read_all_keys(), (std::vector<int>{'5', 0, 80, 27, -50, 'a', '0'}));
    EXPECT_TRUE(s.script_done());
    EXPECT_EQ(getch(), 0);  // nothing waits: no code is made up
    EXPECT_THROW(kbhit(), ScriptEnded);
}

TEST(Mouse, PressIsRememberedUntilCleared) {
    Session s(100, 100);
    s.move(30, 40).press();
    EXPECT_FALSE(ismouseclick(WM_LBUTTONDOWN));
    EXPECT_EQ(mousex(), 0);
    EXPECT_EQ(mousex(), 30);  // waited: the move arrived
    EXPECT_EQ(mousey(), 40);
    EXPECT_FALSE(ismouseclick(WM_LBUTTONDOWN));  // one event per wait: not yet
    EXPECT_TRUE(ismouseclick(WM_LBUTTONDOWN));   // waited: the press arrived
    EXPECT_TRUE(ismouseclick(WM_LBUTTONDOWN));  // not consumed
    EXPECT_FALSE(ismouseclick(516));  // other kinds of event are never reported
    clearmouseclick(WM_LBUTTONDOWN);
    EXPECT_FALSE(ismouseclick(WM_LBUTTONDOWN));
    EXPECT_EQ(mousex(), 30);  // a clear does not move the pointer
}

TEST(Mouse, OnlyTheLatestPressIsKept) {
    Session s(100, 100);
    s.press().press();
    mousex();
    mousex();  // first press
    mousex();  // second press
    EXPECT_TRUE(s.script_done());
    clearmouseclick(WM_LBUTTONDOWN);
    EXPECT_FALSE(ismouseclick(WM_LBUTTONDOWN));  // one clear forgets both
    clearmouseclick(999);                        // other kinds: no effect
}

}  // namespace
