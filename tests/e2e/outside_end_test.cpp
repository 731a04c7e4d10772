// Ending the game from outside: a quit signal (logout, shutdown, Ctrl+C) on
// the board screen saves the board with the last digit typed and ends the
// game as the signal asks; the X server going away under the board saves it
// too, and the game ends with exit code 1 and its message.
#include <gtest/gtest.h>

#include <csignal>

#include "fixture.h"
#include "player.h"

namespace e2e {
namespace {

// The known easy board with a wrong 4 typed into the centre cell, where the
// cursor starts (its digit is 9): nothing is solved, all three cells stay wrong.
Grid typed_board() {
    Grid M = known_puzzle(1);
    M[5][5] = 4;
    return M;
}

// Deals the easy board, types the 4 and waits until the screen shows it.
void play_until_typed(Game& game, const Screen& screen) {
    ASSERT_TRUE(game.deal(1)) << game.trouble();
    ASSERT_TRUE(game.board()) << game.trouble();
    game.press("4");
    const Grid colors = dealt_colors(known_puzzle(1));
    ASSERT_TRUE(eventually([&] { return board_mismatch(screen.grab(), game.layout(), typed_board(), colors).empty(); }))
        << "the 4 never showed";
}

void expect_typed_board_saved(const PlayDir& dir) {
    const std::string text = read_file(dir.file("salvare.in"));
    const auto save = parse_save(text);
    ASSERT_TRUE(save && save->board) << text;
    EXPECT_EQ(save->M, typed_board());
    EXPECT_EQ(save->nr, 3);
    EXPECT_EQ(save->t, 1);
}

struct SignalCase {
    int signal;
    const char* name;
};
void PrintTo(const SignalCase& c, std::ostream* out) { *out << c.name; }

using QuitSignalTest = ScreenTest<std::tuple<ScreenSize, SignalCase>>;

TEST_P(QuitSignalTest, SavesTheBoardAndEndsAsTheSignalAsks) {
    const SignalCase c = std::get<1>(GetParam());
    dir().write_known_library();
    Game game(screen(), dir(), "Ana");
    ASSERT_TRUE(game.window()) << game.process().out() << game.process().err();
    play_until_typed(game, screen());

    game.process().kill_now(c.signal);
    EXPECT_EQ(game.process().exit_code(5s), 128 + c.signal) << game.process().err();
    expect_typed_board_saved(dir());
    EXPECT_EQ(game.process().err(), "");
}

// The digit reaches the game's connection and the signal follows at once, as
// when the player types and logs out: what was typed before the signal counts.
TEST_P(QuitSignalTest, ADigitTypedJustBeforeTheSignalIsSaved) {
    const SignalCase c = std::get<1>(GetParam());
    dir().write_known_library();
    Game game(screen(), dir(), "Ana");
    ASSERT_TRUE(game.window()) << game.process().out() << game.process().err();
    ASSERT_TRUE(game.deal(1)) << game.trouble();
    ASSERT_TRUE(game.board()) << game.trouble();

    game.press("4");  // returns once the X server has sent the key on
    game.process().kill_now(c.signal);
    EXPECT_EQ(game.process().exit_code(5s), 128 + c.signal) << game.process().err();
    expect_typed_board_saved(dir());
}

INSTANTIATE_TEST_SUITE_P(Signals, QuitSignalTest,
                         ::testing::Combine(small_screen, ::testing::Values(SignalCase{SIGTERM, "SIGTERM"},
                                                                            SignalCase{SIGHUP, "SIGHUP"},
                                                                            SignalCase{SIGINT, "SIGINT"})),
                         case_name);

// Its own X server, which the test ends while the board is up.
TEST(DisplayLost, TheBoardIsSavedAndTheGameEndsWithCodeOne) {
    PlayDir dir;
    dir.write_known_library();
    auto server = std::make_unique<XServer>(1024, 768);
    ASSERT_FALSE(server->name().empty()) << "Xvfb could not be started";
    auto screen = std::make_unique<Screen>(server->name());
    ASSERT_TRUE(screen->ok());
    Game game(*screen, dir, "Ana");
    ASSERT_TRUE(game.window()) << game.process().out() << game.process().err();
    play_until_typed(game, *screen);
    if (HasFailure()) {
        game.process().kill_now(SIGKILL);
        game.process().exit_code(5s);
        return;
    }

    // Our own connection goes first, so only the game meets the dead server.
    screen.reset();
    server.reset();
    const auto code = game.process().exit_code(5s);
    if (!code) game.process().kill_now(SIGKILL);  // ~Game must not look at the gone screen
    EXPECT_EQ(code, 1);
    expect_typed_board_saved(dir);
    const std::string& err = game.process().err();
    EXPECT_EQ(err, "Talvenorix: legatura cu ecranul grafic s-a pierdut\n");
    if (HasFailure()) dir.keep();
}

}  // namespace
}  // namespace e2e
