// A broken library is refused before any window opens: a wrong solution
// digit, a puzzle with two solutions, a library file that is a FIFO (which
// would hang a blocking read). The game ends with exit code 1 and one line
// on standard error naming the file and the puzzle; the puzzle tool's check
// finds the same.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>

#include "fixture.h"
#include "player.h"
#include "support/swappable_rectangle.h"

namespace e2e {
namespace {

namespace fs = std::filesystem;

// The first cell of puzzle `p` that the player fills in.
std::pair<int, int> first_empty(const Grid& puzzle) {
    for (int r = 1; r <= 9; ++r) {
        for (int c = 1; c <= 9; ++c) {
            if (puzzle[r][c] == 0) return {r, c};
        }
    }
    return {0, 0};
}

struct Breakage {
    const char* name;
    std::function<void(const PlayDir&)> make;
    const char* line_start;  // what the line on standard error begins with
    bool tool_agrees;        // the tool's check names the same
};
void PrintTo(const Breakage& b, std::ostream* out) { *out << b.name; }

const Breakage breakages[] = {
    {"wrong_solution_digit",
     [](const PlayDir& d) {
         auto puzzles = read_level_file(d.file("mediu.in"));
         auto solutions = read_solution_file(d.file("mediuv.in"));
         const auto [r, c] = first_empty(puzzles[3]);
         solutions[3][r][c] = solutions[3][r][c] % 9 + 1;  // a digit twice in its row
         ASSERT_TRUE(write_file(d.file("mediuv.in"), solution_file_text(solutions)));
     },
     "Talvenorix: mediuv.in, grila 4: solutia nu este valida: ", true},
    {"two_solutions",
     [](const PlayDir& d) {
         // Puzzle 7 of greu.in: the solution with just a rectangle of four
         // cells a b / b a in two boxes left empty, which fits both ways.
         auto puzzles = read_level_file(d.file("greu.in"));
         const auto solutions = read_solution_file(d.file("greuv.in"));
         const auto cells = xtest::swappable_rectangle(solutions[6]);
         ASSERT_TRUE(cells);
         puzzles[6] = solutions[6];
         for (const auto& [r, c] : *cells) puzzles[6][r][c] = 0;
         ASSERT_TRUE(write_file(d.file("greu.in"), level_file_text(puzzles)));
     },
     "Talvenorix: greu.in, grila 7: grila are mai multe solutii", true},
    {"fifo",
     [](const PlayDir& d) {
         fs::remove(d.file("usorv.in"));
         ASSERT_EQ(mkfifo(d.file("usorv.in").c_str(), 0644), 0);
     },
     "Talvenorix: usorv.in: fisierul nu poate fi deschis (nu este un fisier obisnuit)", false},
};

using BrokenLibraryTest = ScreenTest<std::tuple<ScreenSize, Breakage>>;

TEST_P(BrokenLibraryTest, IsRefusedBeforeAnyWindowOpens) {
    const Breakage& b = std::get<1>(GetParam());
    dir().copy_real_library();
    b.make(dir());

    screen().watch_maps();
    Process game(game_spawn(screen(), dir()));
    ASSERT_TRUE(game.started());
    game.write_input("Ana\n");
    game.close_input();
    EXPECT_EQ(game.exit_code(5s), 1);

    // "Se incarca..." ends its line; the message is a line of its own.
    EXPECT_EQ(game.out(), "Scrieti-va numele si apasati ENTER:\nSe incarca...\n");
    const std::string& line = game.err();
    EXPECT_EQ(line.rfind(b.line_start, 0), 0u) << line;
    EXPECT_EQ(std::count(line.begin(), line.end(), '\n'), 1) << line;
    EXPECT_FALSE(screen().saw_map()) << "a window was mapped";

    if (b.tool_agrees) {
        ASSERT_STRNE(TALVENORIX_TOOL, "") << "the puzzle tool was not built (qqwing missing)";
        Spawn spawn;
        spawn.args = {TALVENORIX_TOOL, "check", dir().path()};
        spawn.env = environment("");
        Process tool(spawn);
        EXPECT_EQ(tool.exit_code(5s), 1);
        EXPECT_EQ(tool.out(), line.substr(std::string("Talvenorix: ").size()));
    }
}

INSTANTIATE_TEST_SUITE_P(Breakages, BrokenLibraryTest, ::testing::Combine(small_screen, ::testing::ValuesIn(breakages)),
                         case_name);

// Standard output closed, or a pipe no one reads: the prompt cannot be seen,
// but the game does not die of it (SIGPIPE) and still says what is wrong.
using ClosedOutputTest = ScreenTest<>;

TEST_P(ClosedOutputTest, TheGameGoesOnWithoutItsStandardOutput) {
    // No library at all: the game stops after the name with its message.
    for (const char* redirect : {"exec \"$0\" >&-", "exec \"$0\" >&3"}) {
        SCOPED_TRACE(redirect);
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        ::close(fds[0]);  // nobody will ever read the pipe
        Spawn spawn = game_spawn(screen(), dir());
        spawn.args = {"sh", "-c", redirect, TALVENORIX_GAME};
        spawn.fd3 = fds[1];
        Process game(spawn);
        ::close(fds[1]);
        ASSERT_TRUE(game.started());
        game.write_input("Ana\n");
        game.close_input();
        EXPECT_EQ(game.exit_code(5s), 1);
        EXPECT_EQ(game.err(), "Talvenorix: usor.in: fisierul nu poate fi deschis (fisierul nu exista)\n");
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, ClosedOutputTest, small_screen, size_name);

}  // namespace
}  // namespace e2e
