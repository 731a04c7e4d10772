// Start-up: console first, then the window; a broken library stops it.
// The end: a quit signal or a failed save.
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "game_fixture.h"
#include "graphics/quit_signals.h"
#include "shell/game.h"
#include "state/state.h"

namespace shell_test {
namespace {

using StartUp = GameTest;

// The script is queued first and played while run() is going, so the check copies the console log
// and the window's state into locals: by the time run() has returned, the window is closed again.
TEST_F(StartUp, ConsoleFirstThenTheTitleScreenInTheWindow) {
    // The expected list holds plain "clear" entries, so a clear made while the window is open,
    // marked by this suffix, would break the comparison.
    console.on_clear = [this] { return s.window_open() ? " with the window open" : ""; };
    std::vector<std::string> console_at_title;
    bool open_at_title = false;
    s.check([&] {
        console_at_title = console.log;
        open_at_title = s.window_open();
    });
    expect_shown(title_start(), "title");
    expect_shown(title_instructions(), "title");
    s.key(27);

    EXPECT_EQ(run(), 0);

    const std::vector<std::string> expected = {
        "write:Scrieti-va numele si apasati ENTER:\n", "read", "read", "read", "read",
        "clear", "write:Se incarca...", "clear"};
    EXPECT_EQ(console_at_title, expected);
    EXPECT_TRUE(open_at_title);
    EXPECT_FALSE(s.window_open()) << "the quit sequence closes the window";
    EXPECT_TRUE(s.script_done());
    EXPECT_STREQ(player.sir, "Ana!");
    for (int k = 1; k <= 9; ++k) {
        EXPECT_EQ(board.M[k][0], -1);
        EXPECT_EQ(board.M[k][10], -1);
        EXPECT_EQ(board.M[0][k], -1);
        EXPECT_EQ(board.M[10][k], -1);
    }
}

TEST_F(StartUp, BrokenLibraryStopsBeforeAnyWindow) {
    // Four numbers end the file inside its first grid, which is why the message expected below
    // names grila 1.
    write_file(dir.path() / "greu.in", "1 0 0 0\n");

    EXPECT_EQ(run(), 1);

    EXPECT_EQ(s.waits(), 0) << "no screen was shown";
    EXPECT_FALSE(s.window_open());
    ASSERT_GE(console.log.size(), 2u);
    EXPECT_EQ(console.log[console.log.size() - 2], "write:\n") << "\"Se incarca...\" ends its line first";
    const std::string& last = console.log.back();
    EXPECT_EQ(last.rfind("message:Talvenorix: greu.in, grila 1: ", 0), 0u) << last;
    EXPECT_EQ(last.find('\n'), last.size() - 1) << "one line: " << last;
    // A normal start clears twice; the second clear would wipe the message off.
    EXPECT_EQ(std::count(console.log.begin(), console.log.end(), "clear"), 1)
        << "the message stays on the console";
}

// The quit signals are answered on the main thread at the game's next input
// query: the quit sequence stores the board, with the digit just typed, and
// closes the window before the game ends as the signal asks.
struct EndedBySignal {
    int signal;
};

TEST_F(StartUp, AQuitSignalOnTheBoardStoresItThenEndsTheGame) {
    // Throwing takes the place of ending the process: the exception leaves run() and lands in the
    // catch below, so the test can still look at the window and the saved file.
    gfx::set_signal_ending([](int signal) { throw EndedBySignal{signal}; });
    click(title_start());
    click(choice_new());
    click(level_button(1));
    s.key('1');  // the centre cell's digit is 9
    s.signal(SIGTERM);
    s.check([] { ADD_FAILURE() << "the game went on after the signal"; });

    // Stays 0 if run() returns normally, and the comparison with SIGTERM then fails.
    int ended_by = 0;
    try {
        run();
    } catch (const EndedBySignal& ended) {
        ended_by = ended.signal;
    }
    // The handler is not tied to the fixture, so it is emptied before another test runs.
    gfx::set_signal_ending({});
    EXPECT_EQ(ended_by, SIGTERM);
    EXPECT_FALSE(s.window_open());
    std::istringstream saved(read_file(save_file()));
    std::vector<int> numbers;
    for (int n; saved >> n;) numbers.push_back(n);
    ASSERT_EQ(numbers.size(), 361u) << "the board form";
    // One number comes before M, whose rows of nine follow, so row 5, column 5 is at 1 + 4 * 9 + 4
    // = 41.
    EXPECT_EQ(numbers[1 + 4 * 9 + 4], 1) << "M at row 5, column 5";
}

TEST_F(StartUp, AFailedSaveAtTheQuitGivesExitCodeOne) {
    // A folder under the save file's name makes the save fail for root too, which file permissions
    // would not.
    std::filesystem::create_directory(save_file());
    click(title_start());
    click(choice_new());
    click(level_button(1));
    s.key(27);

    EXPECT_EQ(run(), 1);
    ASSERT_FALSE(console.log.empty());
    EXPECT_EQ(console.log.back(),
              "message:Talvenorix: jocul nu a putut fi salvat in salvare.in (este un folder, nu un fisier)\n");
}

}  // namespace
}  // namespace shell_test
