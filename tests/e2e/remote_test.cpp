// The game on a remote display: an X server reached over TCP with no
// MIT-SHM (ssh -X), through a relay that counts what the game sends. A
// screen change costs what it draws and an arrow what it changes, never
// whole frames of pixels. The bounds are far above what the game sends
// (a megabyte from the title to the board at 1920x1080, 4 kB for an arrow):
// the figures themselves are the benchmark's.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

#include "play_files.h"
#include "player.h"
#include "support/relay.h"
#include "support/unavailable.h"
#include "x_tools.h"

namespace e2e {
namespace {

// What the relay has carried once the game has sent nothing for a while.
std::uint64_t settled(const xtest::Relay& relay) { return relay.sent_once_quiet(200ms); }

TEST(RemoteDisplay, AScreenChangeAndAnArrowSendWhatTheyDraw) {
    XServer server(1920, 1080, 24, XServer::Reach::remote);
    if (server.name().empty()) XTEST_UNAVAILABLE("no Xvfb listening on TCP could be started");
    xtest::Relay relay(server.name());
    ASSERT_FALSE(relay.name().empty()) << "the relay found no free port";
    Screen screen(server.name());
    ASSERT_TRUE(screen.ok()) << "no connection to " << server.name();
    PlayDir dir;
    ASSERT_FALSE(dir.path().empty()) << "no temporary directory";
    dir.write_known_library();

    Game game(screen, dir, "Ana", {"DISPLAY=" + relay.name()});
    ASSERT_TRUE(game.window()) << game.process().err();
    ASSERT_TRUE(game.shows_only(game.layout().title_screen())) << game.trouble();
    const std::uint64_t at_title = settled(relay);

    const int level = 1;
    ASSERT_TRUE(game.deal(level)) << game.trouble();
    ASSERT_TRUE(game.board()) << game.trouble();
    const std::uint64_t to_board = settled(relay) - at_title;
    EXPECT_LT(to_board, 3'000'000u) << "from the title to the board";

    const Grid M = known_puzzle(level);
    game.press("Left");
    std::string mismatch;
    ASSERT_TRUE(eventually([&] {
        mismatch = board_mismatch(screen.grab(), game.layout(), M, dealt_colors(M), Cell{4, 5});
        return mismatch.empty();
    })) << mismatch;
    const std::uint64_t arrow = settled(relay) - at_title - to_board;
    EXPECT_LT(arrow, 12'000u) << "one arrow";
    std::cout << "sent over TCP: title to board " << to_board << " bytes, one arrow " << arrow << " bytes\n";
}

}  // namespace
}  // namespace e2e
