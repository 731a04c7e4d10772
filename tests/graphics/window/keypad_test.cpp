// The keypad on a real X display, NumLock off and on, as the window hands it
// to the game: the cursor block with NumLock off, digits with it on.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "support/process.h"
#include "support/x_display.h"

namespace {

using namespace std::chrono_literals;

// The codes the probe reports, up to the ESC that closes each run of keys.
std::vector<std::string> codes_until_escape(xtest::Process& probe) {
    std::vector<std::string> codes;
    while (auto line = probe.line(10s)) {
        if (*line == "key 27") return codes;
        codes.push_back(line->substr(4));
    }
    codes.push_back("(no ESC came)");
    return codes;
}

TEST(Keypad, NumLockOffGivesTheCursorBlockAndOnGivesDigits) {
    // Its own X server: the NumLock state must not reach other tests.
    xtest::XServer server(800, 600);
    ASSERT_FALSE(server.name().empty()) << "no private Xvfb could be started";
    xtest::Screen screen(server.name());
    ASSERT_TRUE(screen.ok());
    xtest::Spawn spawn;
    spawn.args = {WINDOW_PROBE, "400", "300"};
    spawn.env = xtest::environment(server.name());
    xtest::Process probe(spawn);
    ASSERT_TRUE(probe.line(10s)) << probe.err();
    const auto window = screen.window_of(probe.pid(), 10s);
    ASSERT_TRUE(window);
    screen.focus(*window);

    // A new X server starts with NumLock off. The keys are named by what
    // they give then; keypad 5 gives nothing at all.
    for (const char* key : {"KP_Up", "KP_Left", "KP_Right", "KP_Down", "KP_Home", "KP_End", "KP_Prior", "KP_Next",
                            "KP_Insert", "KP_Delete", "KP_Begin", "Escape"})
        screen.key(key);
    EXPECT_EQ(codes_until_escape(probe), (std::vector<std::string>{"0", "72", "0", "75", "0", "77", "0", "80", "0",
                                                                   "71", "0", "79", "0", "73", "0", "81", "0", "82",
                                                                   "0", "83"}));

    screen.key("Num_Lock");
    for (const char* key : {"KP_8", "KP_5", "KP_0", "KP_2", "Escape"}) screen.key(key);
    EXPECT_EQ(codes_until_escape(probe), (std::vector<std::string>{"56", "53", "48", "50"}));
}

}  // namespace
