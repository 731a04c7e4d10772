// The save file under real faults: a second copy of the game in the same
// folder, a save file that is a link, read-only, a FIFO or a directory, and
// a stored board the game refuses, which is kept rather than overwritten.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <functional>

#include "fixture.h"
#include "player.h"

namespace e2e {
namespace {

namespace fs = std::filesystem;

using SaveFaultsTest = ScreenTest<>;

// The tests use this text both as the starting file and as the expected one, so an exact match
// shows the file was left alone. Only history is filled in here; a board found in the file later
// was put there by the game's own save.
std::string short_form() {
    Save save;
    save.history[1][2] = save.history[1][10] = 1;
    return save_text(save);
}

TEST_P(SaveFaultsTest, ASecondCopyInTheSameFolderSaysSoAndTouchesNothing) {
    dir().write_known_library();
    ASSERT_TRUE(write_file(dir().file("salvare.in"), short_form()));
    Game first(screen(), dir(), "Ana");
    ASSERT_TRUE(first.window()) << first.process().out() << first.process().err();
    ASSERT_TRUE(first.deal(1)) << first.trouble();

    // Started as a bare process while the first copy is still running with a dealt board. A name
    // is written and the input closed so that a copy which did ask for one would get an answer
    // instead of waiting on the terminal.
    Process second(game_spawn(screen(), dir()));
    ASSERT_TRUE(second.started());
    second.write_input("Bob\n");
    second.close_input();
    EXPECT_EQ(second.exit_code(5s), 1);
    EXPECT_EQ(second.out(), "") << "no name is asked for";
    EXPECT_EQ(second.err(), "Talvenorix: jocul ruleaza deja in acest folder\n");
    // Neither the first copy's deal nor the second copy's start has written the file; the board
    // only reaches it with the ESC below.
    EXPECT_EQ(read_file(dir().file("salvare.in")), short_form());

    ASSERT_TRUE(first.board()) << first.trouble();
    EXPECT_EQ(first.escape(), 0);
    const auto save = parse_save(read_file(dir().file("salvare.in")));
    ASSERT_TRUE(save && save->board);
    EXPECT_EQ(save->M, known_puzzle(1));
}

// The two messages are given without the "Talvenorix: " prefix and the newline, which the test
// adds. An empty string means that no line is expected, not an empty line.
struct FileCase {
    const char* name;
    std::function<void(const PlayDir&)> make;        // puts salvare.in in place
    const char* said_at_start;                       // the line at start-up, if any
    int code;                                        // after ESC on a dealt board
    const char* said_at_quit;                        // the line the quit adds, if any
    std::function<void(const PlayDir&)> check;       // the files afterwards
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// FileCase.
void PrintTo(const FileCase& c, std::ostream* out) { *out << c.name; }

using SaveFileKindTest = ScreenTest<std::tuple<ScreenSize, FileCase>>;

TEST_P(SaveFileKindTest, TheGameSavesOrSaysWhyNot) {
    const FileCase& c = std::get<1>(GetParam());
    dir().write_known_library();
    c.make(dir());
    Game game(screen(), dir(), "Ana");
    // Opening a FIFO to read normally blocks until a writer appears, so a game that simply opened
    // its save file would never get as far as its window.
    ASSERT_TRUE(game.window()) << "the game must not hang before its window: " << game.process().err();
    ASSERT_TRUE(game.deal(1)) << game.trouble();
    ASSERT_TRUE(game.board()) << game.trouble();
    EXPECT_EQ(game.escape(), c.code);
    // The whole error output is compared, start-up line first. The fifo case expects two lines,
    // read_only just the quit line, and symlink nothing at all.
    std::string said;
    if (*c.said_at_start != '\0') said += std::string("Talvenorix: ") + c.said_at_start + "\n";
    if (*c.said_at_quit != '\0') said += std::string("Talvenorix: ") + c.said_at_quit + "\n";
    EXPECT_EQ(game.process().err(), said);
    c.check(dir());
}

const FileCase file_cases[] = {
    {"symlink",
     [](const PlayDir& d) {
         fs::create_directory(d.file("synced"));
         write_file(d.file("synced/salvare"), short_form());
         // A relative target is resolved from the link's own folder, so this points at the file
         // written just above.
         fs::create_symlink("synced/salvare", d.file("salvare.in"));
     },
     "", 0, "",
     [](const PlayDir& d) {
         // Saving by renaming a new file over salvare.in would replace the link with a regular
         // file and leave the target stale.
         EXPECT_TRUE(fs::is_symlink(d.file("salvare.in"))) << "the link stays";
         const auto save = parse_save(read_file(d.file("synced/salvare")));
         ASSERT_TRUE(save && save->board) << "its target holds the board";
         EXPECT_EQ(save->M, known_puzzle(1));
     }},
    {"read_only",
     [](const PlayDir& d) {
         write_file(d.file("salvare.in"), short_form());
         // The mode changes after the write, which it would otherwise block. Reading stays
         // allowed, so nothing is said at start-up and only the save at quit fails.
         chmod(d.file("salvare.in").c_str(), 0444);
     },
     "", 1, "jocul nu a putut fi salvat in salvare.in (nu aveti dreptul de acces la fisier)",
     [](const PlayDir& d) { EXPECT_EQ(read_file(d.file("salvare.in")), short_form()); }},
    {"fifo", [](const PlayDir& d) { ASSERT_EQ(mkfifo(d.file("salvare.in").c_str(), 0644), 0); },
     "salvare.in nu poate fi citit (nu este un fisier obisnuit)", 1,
     "jocul nu a putut fi salvat in salvare.in (nu este un fisier obisnuit)",
     [](const PlayDir& d) { EXPECT_TRUE(fs::is_fifo(d.file("salvare.in"))); }},
    {"directory", [](const PlayDir& d) { fs::create_directory(d.file("salvare.in")); },
     "salvare.in nu poate fi citit (este un folder, nu un fisier)", 1,
     "jocul nu a putut fi salvat in salvare.in (este un folder, nu un fisier)",
     [](const PlayDir& d) { EXPECT_TRUE(fs::is_directory(d.file("salvare.in"))); }},
};

// Every kind of file runs at every size in small_screen. The size comes first, matching the tuple
// that the test reads with std::get<1>.
INSTANTIATE_TEST_SUITE_P(Kinds, SaveFileKindTest, ::testing::Combine(small_screen, ::testing::ValuesIn(file_cases)),
                         case_name);

// One digit of the stored solution changed: the board could never be won.
TEST_P(SaveFaultsTest, ARefusedBoardIsKeptThroughAQuitAndMovedAsideByANewDeal) {
    dir().write_known_library();
    Save stored = stored_easy_game();
    // The result is always a different digit from 1 to 9: 4 becomes 5, and 9 becomes 9 % 9 + 1 =
    // 1.
    stored.V[1][1] = stored.V[1][1] % 9 + 1;  // a given cell keeps its digit in M and copie
    stored.M[1][1] = stored.copie[1][1] = stored.V[1][1];
    const std::string refused = save_text(stored);
    const std::string file = dir().file("salvare.in");
    ASSERT_TRUE(write_file(file, refused));
    // Stops before the digit itself, so it is matched only as the beginning of the output.
    const std::string not_resumed =
        "Talvenorix: jocul salvat din salvare.in nu a fost reluat (V nu este o solutie valida: cifra ";

    {
        Game game(screen(), dir(), "Ana");
        ASSERT_TRUE(game.window()) << game.process().err();
        const Layout& at = game.layout();
        ASSERT_TRUE(game.shows_only(at.title_screen()) && game.click(at.start_joc()) &&
                    game.shows_only(at.choice_screen()) && game.click(at.joc_anterior()))
            << game.trouble();
        // The game writes from its own process, so the message is polled for. Waiting for it also
        // means the next check sees the choice screen after the refusal, not the one that was
        // there before the click.
        EXPECT_TRUE(eventually([&] { return !game.process().err().empty(); }));
        ASSERT_TRUE(game.shows_only(at.choice_screen())) << "no board comes back: " << game.trouble();
        EXPECT_EQ(game.escape(), 0);
        // With a start position of 0, rfind can match only at the very beginning, so 0 means the
        // output starts with this text.
        EXPECT_EQ(game.process().err().rfind(not_resumed, 0), 0u) << game.process().err();
        EXPECT_EQ(read_file(file), refused) << "a quit with nothing of its own leaves it";
    }
    {
        // This run deals without asking for the stored game, so the only line expected is the one
        // about the file moved aside.
        Game game(screen(), dir(), "Ana");
        ASSERT_TRUE(game.window()) << game.process().err();
        ASSERT_TRUE(game.deal(1)) << game.trouble();
        ASSERT_TRUE(game.board()) << game.trouble();
        EXPECT_EQ(game.escape(), 0);
        EXPECT_EQ(game.process().err(), "Talvenorix: jocul salvat refuzat a fost pastrat in salvare.in.bad\n");
        EXPECT_EQ(read_file(dir().file("salvare.in.bad")), refused);
        const auto save = parse_save(read_file(file));
        ASSERT_TRUE(save && save->board);
        EXPECT_EQ(save->M, known_puzzle(1));
        // The stored history was read and carried on: its flag and the new deal's.
        EXPECT_EQ(save->history[0][3], 1);
        EXPECT_EQ(save->history[0][10], 2);
    }
}

// Runs both SaveFaultsTest tests at each size; a TEST_P suite that is never instantiated runs
// nothing.
INSTANTIATE_TEST_SUITE_P(Screens, SaveFaultsTest, small_screen, size_name);

}  // namespace
}  // namespace e2e
