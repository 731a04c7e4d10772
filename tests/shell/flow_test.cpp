// The screen flow: its transitions, ESC on each screen, and the save file.
// What the file holds after leaving, resuming and winning a board.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "game_fixture.h"
#include "graphics/graphics.h"
#include "state/state.h"

namespace shell_test {
namespace {

using Flow = GameTest;

constexpr int esc = 27;

// The lines of a save file, for reading single values.
std::vector<std::string> lines_of(const std::string& text) {
    // Only text closed by a line feed counts: "1\n5 6\n" gives two lines, and a tail without one
    // is dropped. An empty text, which read_file also returns for a missing file, gives an empty
    // vector, so callers check before they take lines[0].
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
        lines.push_back(text.substr(start, end - start));
    return lines;
}

bool same_board(const Board& a, const Board& b) {
    return std::memcmp(a.M, b.M, sizeof a.M) == 0 && std::memcmp(a.copie, b.copie, sizeof a.copie) == 0 &&
           std::memcmp(a.V, b.V, sizeof a.V) == 0 && std::memcmp(a.colors, b.colors, sizeof a.colors) == 0 &&
           a.nr == b.nr && a.timp == b.timp && a.t == b.t;
}

TEST_F(Flow, MenusLeadWhereTheyShouldAndLeaveTheSaveFileAlone) {
    // Odd spacing: any rewrite by the game would show.
    const std::string stored = "0  \n0 0 1 0 0 1 0 0 0 0 2 \n0 0 0 0 0 0 0 0 0 0 0\n0 0 0 0 0 0 0 0 0 0 0\n\n";
    write_file(save_file(), stored);

    // The second round opens the instructions again after a return, so a screen that works only
    // once is caught. Nothing happens yet: each call queues a step, and run() plays them in this
    // order.
    for (int round = 1; round <= 2; ++round) {
        const std::string r = " (round " + std::to_string(round) + ")";
        click(title_instructions());
        expect_shown(back_button(), "instructions" + r);
        expect_blank(title_instructions(), "instructions" + r);
        click(back_button());
        expect_shown(title_start(), "title after the instructions" + r);
        expect_shown(title_instructions(), "title after the instructions" + r);
        expect_blank(back_button(), "title after the instructions" + r);
    }
    click(title_start());
    expect_shown(choice_new(), "game choice");
    expect_shown(choice_previous(), "game choice");
    expect_blank(title_start(), "game choice");
    click(choice_new());
    for (int level = 1; level <= 3; ++level) expect_shown(level_button(level), "difficulty");
    expect_blank(choice_new(), "difficulty");
    click(back_button());
    expect_shown(choice_new(), "game choice after the difficulty screen");
    // Level 3 is the one to test here: "Usor" begins at (461, 237), inside the area of "Joc nou",
    // and "Mediu" at (448, 423), inside that of "Joc anterior", so on the game choice those two
    // spots are not black although the level buttons are gone.
    expect_blank(level_button(3), "game choice after the difficulty screen");
    click(back_button());
    expect_shown(title_start(), "title after the game choice");
    expect_blank(choice_new(), "title after the game choice");
    // The last click left the pointer at (118, 727), below both title labels, so ESC is taken
    // without park().
    s.key(esc);

    EXPECT_EQ(run(), 0);
    EXPECT_TRUE(s.script_done());
    EXPECT_EQ(read_file(save_file()), stored);
}

// The order matters: go_to() compares these values with >=, so a screen further along the game
// must come later.
enum class Where { title, instructions, choice, difficulty, board, winner };

struct EscCase {
    const char* screen;
    Where where;
    const char* save_first_line;  // "" when the file must stay absent
};

// Shown as its screen where the test's name gives the parameter.
void PrintTo(const EscCase& c, std::ostream* out) { *out << c.screen; }

class EscOnEveryScreen : public GameTest, public ::testing::WithParamInterface<EscCase> {
protected:
    // From the title screen to `where`, along the road of one game.
    void go_to(Where where) {
        // The instructions are a side road from the title: their value is below choice, so none of
        // the later steps apply. For winner every >= step runs in turn, then the typed digit fills
        // the one empty cell.
        if (where == Where::instructions) click(title_instructions());
        if (where >= Where::choice) click(title_start());
        if (where >= Where::difficulty) click(choice_new());
        if (where >= Where::board) click(level_button(1));
        if (where == Where::winner) s.key('0' + centre_solution);
    }
};

TEST_P(EscOnEveryScreen, EndsTheGameWithCodeZero) {
    const EscCase& c = GetParam();
    go_to(c.where);
    // Needed for the difficulty screen: the click on "Joc nou" leaves the pointer at (513, 251),
    // and there "Usor" covers (461, 237) to (565, 290), which would keep ESC waiting.
    park();
    s.key(esc);

    EXPECT_EQ(run(), 0);
    EXPECT_TRUE(s.script_done());
    EXPECT_FALSE(s.window_open());
    const std::vector<std::string> lines = lines_of(read_file(save_file()));
    EXPECT_EQ(lines.empty() ? "" : lines[0], c.save_first_line);
}

// GoogleTest builds each test's name from the returned string, so every screen needs its own, made
// of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Screens, EscOnEveryScreen,
    ::testing::Values(EscCase{"title", Where::title, ""},
                      EscCase{"instructions", Where::instructions, ""},
                      EscCase{"choice", Where::choice, ""},
                      EscCase{"difficulty", Where::difficulty, ""},
                      EscCase{"board", Where::board, "1"},
                      EscCase{"winner", Where::winner, "0"}),
    [](const ::testing::TestParamInfo<EscCase>& param) { return std::string(param.param.screen); });

class Boards : public GameTest {
protected:
    // Deals a board of `level` and plays `seconds` on it with a wrong digit
    // in the one empty cell, so it stays unsolved.
    void play_unsolved(int level, int seconds) {
        click(title_start());
        click(choice_new());
        click(level_button(level));
        s.seconds(seconds);
        s.key('1');
    }
};

TEST_F(Boards, LeftBoardComesBackWithJocAnterior) {
    Board left{};
    play_unsolved(2, 7);
    click(back_button());
    expect_shown(title_start(), "title after leaving the board");
    // The copy has to happen inside a step: at this point in the test the game has not begun, and
    // board would still be in its reset state. left is captured by reference and lives until run()
    // has returned.
    s.check([&] { left = board; });
    click(title_start());
    click(choice_previous());
    s.check([&] {
        EXPECT_TRUE(same_board(board, left));
        EXPECT_EQ(board.timp, 7);
        EXPECT_EQ(board.t, 2);
        EXPECT_EQ(board.M[5][5], 1);
        EXPECT_EQ(board.nr, 1);
    });
    s.key(esc);

    EXPECT_EQ(run(), 0);
    EXPECT_TRUE(s.script_done());
    const std::vector<std::string> lines = lines_of(read_file(save_file()));
    // ASSERT rather than EXPECT, since the lines below index up to 40 and a file in the short form
    // has only 4 lines.
    ASSERT_EQ(lines.size(), 45u) << "ESC on the board stores it";
    EXPECT_EQ(lines[0], "1");
    // Row 5 of the solution is 5 6 7 8 9 1 2 3 4; the typed 1 stands where the 9 belongs, hence
    // two 1s side by side.
    EXPECT_EQ(lines[5], "5 6 7 8 1 1 2 3 4 ") << "row 5 as played";
    EXPECT_EQ(lines[40], "7") << "the resumed stay added no time";
}

TEST_F(Boards, BackingOutOfANewGameKeepsTheLeftBoardAndItsTime) {
    std::string left_file;
    play_unsolved(1, 5);
    click(back_button());
    s.check([&] { left_file = read_file(save_file()); });
    click(title_start());
    click(choice_new());
    click(back_button());  // the difficulty screen: back to the game choice
    expect_shown(choice_new(), "game choice");
    // The back button stands at the same place on both screens, so after the click the pointer
    // still rests on a button.
    park();
    s.key(esc);

    EXPECT_EQ(run(), 0);
    EXPECT_TRUE(s.script_done());
    EXPECT_EQ(board.timp, 5);
    const std::vector<std::string> lines = lines_of(left_file);
    ASSERT_EQ(lines.size(), 45u);
    EXPECT_EQ(lines[40], "5");
    EXPECT_EQ(read_file(save_file()), left_file);
}

TEST_F(Boards, ANewGameCountsItsTimeFromZero) {
    play_unsolved(1, 5);
    click(back_button());
    // A clock running on from the first board would store 5 + 3 = 8 instead of 3.
    play_unsolved(2, 3);
    s.key(esc);

    EXPECT_EQ(run(), 0);
    EXPECT_TRUE(s.script_done());
    const std::vector<std::string> lines = lines_of(read_file(save_file()));
    ASSERT_EQ(lines.size(), 45u);
    EXPECT_EQ(lines[40], "3");
    EXPECT_EQ(lines[41], "2");
}

class Wins : public GameTest {
protected:
    // Wins a board; the short form must already be in the file while the
    // winner screen shows.
    void win() {
        click(title_start());
        click(choice_new());
        click(level_button(1));
        s.key('0' + centre_solution);
        s.check([this] {
            winner_file = read_file(save_file());
            const std::vector<std::string> lines = lines_of(winner_file);
            EXPECT_EQ(lines.size(), 4u);
            EXPECT_EQ(lines.empty() ? "" : lines[0], "0");
        });
    }
    // The quit sequence must write it again: the file is gone until then.
    void remove_then_esc() {
        s.check([this] { std::filesystem::remove(save_file()); });
        // When "Joc anterior" has led back to the game choice, the pointer still rests on that
        // label, at (513, 462).
        park();
        s.key(esc);
    }

    std::string winner_file;
};

TEST_F(Wins, EscOnTheWinnerScreenWritesTheShortFormAgain) {
    win();
    expect_shown(back_button(), "winner");
    remove_then_esc();

    EXPECT_EQ(run(), 0);
    EXPECT_TRUE(s.script_done());
    EXPECT_EQ(read_file(save_file()), winner_file);
}

TEST_F(Wins, AfterAWinJocAnteriorFindsNoBoard) {
    win();
    click(back_button());
    expect_shown(title_start(), "title after the winner screen");
    click(title_start());
    click(choice_previous());
    expect_shown(choice_new(), "game choice again: the file holds no board");
    expect_shown(choice_previous(), "game choice again: the file holds no board");
    remove_then_esc();

    EXPECT_EQ(run(), 0);
    EXPECT_TRUE(s.script_done());
    // ESC came from the game choice here, not from the winner screen, and must still store the
    // same short form.
    EXPECT_EQ(read_file(save_file()), winner_file);
}

// After "Joc anterior" refused a damaged save, the game-choice screen comes
// back with the pointer still resting on "Joc anterior": the menus do not
// read the keyboard while the pointer rests on a button, so ESC waits for
// the pointer to leave it, and then ends the game with 0. Nothing else runs
// between the refusal and the next poll.
TEST_F(Flow, EscAfterARefusedResumeWaitsForThePointerToLeaveJocAnterior) {
    const std::string damaged = "1\n5 3 4\n";
    write_file(save_file(), damaged);
    click(title_start());
    click(choice_previous());
    s.key(esc);
    bool still_playing = false;
    s.check([&] { still_playing = s.window_open(); });
    s.check([&] {
        const Point glyph = first_glyph(choice_previous());
        EXPECT_EQ(s.pixel(glyph.x, glyph.y), headless::rgb(GREEN)) << "the pointer rests on Joc anterior";
    });
    park();

    EXPECT_EQ(run(), 0);
    EXPECT_TRUE(s.script_done());
    EXPECT_TRUE(still_playing) << "ESC acted on while the pointer rested on a button";
    const std::vector<std::string> said = {
        "message:Talvenorix: jocul salvat din salvare.in este incomplet si nu a fost reluat\n"};
    std::vector<std::string> messages;
    for (const std::string& entry : console.log) {
        if (entry.rfind("message:", 0) == 0) messages.push_back(entry);
    }
    EXPECT_EQ(messages, said);
    EXPECT_EQ(read_file(save_file()), damaged);
}

}  // namespace
}  // namespace shell_test
