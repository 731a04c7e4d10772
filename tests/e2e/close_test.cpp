// The window manager's close request ends the game at once, saving nothing.
// The close box or Alt+F4 gives exit code 0 and leaves the save file as it
// was, even after a board was dealt that quitting with ESC would store.
#include <gtest/gtest.h>

#include <csignal>
#include <set>

#include "fixture.h"
#include "player.h"

namespace e2e {
namespace {

using CloseTest = ScreenTest<>;

TEST_P(CloseTest, EndsAtOnceWithCodeZeroAndLeavesTheSaveFileAsItWas) {
    dir().write_known_library();
    const std::string file = dir().file("salvare.in");
    const std::string before = save_text(stored_easy_game());
    ASSERT_TRUE(parse_save(before)) << "the stored game is not a save file";
    ASSERT_TRUE(write_file(file, before));
    auto names = files_in(dir().path());
    names.insert(".salvare.in.lock");  // the game's lock file stays, as it must

    Game game(screen(), dir(), "Ana");
    ASSERT_TRUE(game.window()) << game.process().out() << game.process().err();
    ASSERT_TRUE(game.deal(1)) << game.trouble();
    ASSERT_TRUE(game.board()) << game.trouble();
    screen().request_close(*game.window());
    EXPECT_EQ(game.process().exit_code(5s), 0);

    EXPECT_EQ(read_file(file), before);
    EXPECT_EQ(files_in(dir().path()), names) << "the game left files behind";
}

INSTANTIATE_TEST_SUITE_P(Screens, CloseTest, screen_sizes, size_name);

// A window manager that never maps the window: the game waits for its
// window, and still answers its close request and the quit signals.
struct Unmapped {
    const char* name;
    int signal;  // 0: the close request
    int code;
};
void PrintTo(const Unmapped& c, std::ostream* out) { *out << c.name; }

using UnmappedWindowTest = ScreenTest<std::tuple<ScreenSize, Unmapped>>;

TEST_P(UnmappedWindowTest, TheGameStillEndsAsAsked) {
    const Unmapped c = std::get<1>(GetParam());
    dir().write_known_library();
    const std::string file = dir().file("salvare.in");
    const std::string before = save_text(stored_easy_game());
    ASSERT_TRUE(write_file(file, before));
    screen().lose_maps();

    Process game(game_spawn(screen(), dir()));
    ASSERT_TRUE(game.write_input("Ana\n"));
    game.close_input();
    const auto window = screen().lost_map();
    ASSERT_TRUE(window) << "the game never asked for its window to be shown: " << game.err();
    if (c.signal == 0) {
        screen().request_close(*window);
    } else {
        game.kill_now(c.signal);
    }
    EXPECT_EQ(game.exit_code(5s), c.code) << game.err();
    if (c.signal == 0) {
        EXPECT_EQ(read_file(file), before);
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, UnmappedWindowTest,
                         ::testing::Combine(small_screen, ::testing::Values(Unmapped{"close_request", 0, 0},
                                                                            Unmapped{"SIGINT", SIGINT, 128 + SIGINT},
                                                                            Unmapped{"SIGTERM", SIGTERM,
                                                                                     128 + SIGTERM})),
                         case_name);

}  // namespace
}  // namespace e2e
