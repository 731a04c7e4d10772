// A Romanian name typed in a UTF-8 terminal reaches the winner screen with
// all its letters, drawn from the game's own code page.
#include <gtest/gtest.h>

#include <string>

#include "player.h"
#include "support/scoped_env.h"
#include "x_tools.h"

namespace e2e {
namespace {

TEST(RomanianName, KeepsItsLettersOnTheWinnerScreen) {
    const xtest::ScopedEnv utf8("LC_ALL", "C.UTF-8");  // the locale the game inherits
    PlayDir dir;
    ASSERT_FALSE(dir.path().empty()) << "no temporary directory";
    XServer server(1024, 768);
    ASSERT_FALSE(server.name().empty()) << "Xvfb could not be started";
    Screen screen(server.name());
    ASSERT_TRUE(screen.ok()) << "no connection to " << server.name();
    dir.write_known_library();

    // "Ștefan Țăranu" as a terminal sends it, the comma-below letters first,
    // with a sequence cut short by the next letter's lead byte and a byte
    // UTF-8 never uses: neither is a character, so neither shows.
    Game game(screen, dir, "\xC8\x98tefan \xE2\xC8\x9A\xC4\x83ranu\xFF");
    ASSERT_TRUE(game.window()) << game.process().out() << game.process().err();
    ASSERT_TRUE(game.deal(1) && game.board()) << game.trouble();
    for (const std::string& key : solving_keys(known_puzzle(1), known_solution())) game.press(key.c_str());
    // "Ştefan Ţăranu!" in Windows-1250.
    const std::string name = "\xAAtefan \xDE\xE3ranu!";
    EXPECT_TRUE(game.winner(name)) << game.trouble();
    // The whole width of its box is written: a name that lost letters is
    // narrower, centred inside it, and leaves both ends black.
    const Box box = game.layout().winner_name(name);
    const int strip = box.w / 20;
    const Image shown = screen.grab(box);
    EXPECT_GT(shown.count({box.x, box.y, strip, box.h}, rgb::yellow), 0) << "nothing at the left end";
    EXPECT_GT(shown.count({box.x + box.w - strip, box.y, strip, box.h}, rgb::yellow), 0) << "nothing at the right end";
    if (HasFailure()) dir.keep();
}

}  // namespace
}  // namespace e2e
