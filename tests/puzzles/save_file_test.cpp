// Writing the save file byte for byte, and reading it back however it is
// spaced, refusing what a hand edit could break.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <sstream>
#include <vector>

#include "puzzles/library.h"
#include "puzzles/save_file.h"
#include "puzzles/selection.h"
#include "puzzles_fixture.h"
#include "save_board_fixture.h"

namespace {

using namespace puzzles_test;

// Splits at whitespace of any kind and length, so an index into the result does not depend on how
// the file is laid out. The pieces stay text, which lets a test swap in a word or a number out of
// range.
std::vector<std::string> numbers_of(const std::string& text) {
    std::istringstream in(text);
    std::vector<std::string> numbers;
    for (std::string n; in >> n;) numbers.push_back(n);
    return numbers;
}

// The gap follows the last number too.
std::string joined(const std::vector<std::string>& numbers, const char* gap) {
    std::string text;
    for (const std::string& n : numbers) text += n + gap;
    return text;
}

// The search goes on behind the inserted text. Without that step, turning \n into \r\n would find
// the new \n again and never end. For the same reason from must not be empty.
std::string replaced(std::string text, const std::string& from, const std::string& to) {
    for (std::size_t at = 0; (at = text.find(from, at)) != std::string::npos; at += to.size()) {
        text.replace(at, from.size(), to);
    }
    return text;
}

// Position of a board value among the numbers of the board form.
constexpr int M_at(int r, int c) { return 1 + (r - 1) * 9 + (c - 1); }
// Index 0 is the number that tells the forms apart; then each grid takes 81 places, row by row. M
// fills 1-81, copie 82-162, V 163-243 and colors 244-324, so copie_at(9, 9) is 82 + 72 + 8 = 162.
constexpr int copie_at(int r, int c) { return 82 + (r - 1) * 9 + (c - 1); }
constexpr int V_at(int r, int c) { return 163 + (r - 1) * 9 + (c - 1); }
constexpr int colors_at(int r, int c) { return 244 + (r - 1) * 9 + (c - 1); }
// The history follows from 328 to 360: three levels of ten flags and a counter, 33 numbers, which
// brings the total to 361.
constexpr int nr_at = 325, timp_at = 326, t_at = 327;

class SaveFile : public InTempDir {
protected:
    // The board form of the saved game, as the game writes it.
    std::string board_form() {
        set_saved_game();
        scriere_salvare(true);
        std::string text = read_file("salvare.in");
        reset_game_state();
        set_board_frame();
        return text;
    }
};

TEST_F(SaveFile, WritesBothFormsByteForByte) {
    set_saved_game();
    board.dealt_or_read = true;
    for (auto [with_board, name] : {std::pair{true, "board_form.in"}, std::pair{false, "short_form.in"}}) {
        SCOPED_TRACE(name);
        scriere_salvare(with_board);
        const std::string written = read_file("salvare.in");
        // With the variable set, the golden file is overwritten first and the comparison below
        // holds for whatever was written. Only a run without it checks the writer.
        if (std::getenv("TALVENORIX_UPDATE_GOLDEN") != nullptr) write_file(golden_path(name), written);
        EXPECT_EQ(written, read_file(golden_path(name)));
    }
    EXPECT_TRUE(is_saved_game());  // the writer changes nothing
}

TEST_F(SaveFile, TheShapeOfEachForm) {
    const std::string text = board_form();
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    // One line for the first number, 9 each for M, copie, V and colors, two empty lines, one each
    // for nr, timp and t, and three for the history: 1 + 36 + 2 + 3 + 3 = 45.
    ASSERT_EQ(lines.size(), 45u);
    EXPECT_EQ(numbers_of(text).size(), 361u);
    EXPECT_EQ(lines[0], "1");
    EXPECT_EQ(lines[1], "5 3 4 9 7 0 0 0 0 ");  // M row 1, a blank after each value
    EXPECT_EQ(lines[10], "");                   // after M
    EXPECT_EQ(lines[20], "");                   // after copie, and nowhere else
    EXPECT_EQ(lines[29], "3 4 5 2 8 6 1 7 9 ");    // V row 9, then colors at once
    // The typed 4 and 9 in columns 3 and 4 have 15, like the empty cells, while the given 5, 3 and
    // 7 have 14.
    EXPECT_EQ(lines[30], "14 14 15 15 14 15 15 15 15 ");
    EXPECT_EQ(lines[40], "3725");
    EXPECT_EQ(lines[41], "2");

    // Flags 2 and 5 of a level set, counter 2: no blank at the end.
    history = History{};
    history.m[2] = history.m[5] = 1;
    history.vm = 2;
    scriere_salvare(false);
    // The levels are written in the order u, m, g, so the flags of m stand on the second line,
    // with the counter as its eleventh number.
    EXPECT_EQ(read_file("salvare.in"),
              "0\n0 0 0 0 0 0 0 0 0 0 0\n0 0 1 0 0 1 0 0 0 0 2\n0 0 0 0 0 0 0 0 0 0 0\n");
}

TEST_F(SaveFile, ABoardReadsBackUnchangedHoweverItIsSpaced) {
    const std::string text = board_form();
    const std::vector<std::string> numbers = numbers_of(text);
    std::vector<std::string> seven = numbers;
    seven[0] = "7";
    const struct {
        const char* name;
        std::string text;
    } cases[] = {
        {"as written", text},
        {"all on one line", joined(numbers, " ")},
        {"one number per line", joined(numbers, "\n")},
        {"without the empty lines", replaced(text, "\n\n", "\n")},
        {"with CRLF line ends", replaced(text, "\n", "\r\n")},
        {"with tabs and text after the last number", replaced(text, " ", "\t") + "5 6 words\n"},
        {"a first number of 7", joined(seven, " ")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        reset_game_state();
        set_board_frame();
        write_file("salvare.in", c.text);
        EXPECT_TRUE(citire_salvare());
        EXPECT_TRUE(is_saved_game());
        EXPECT_TRUE(board.dealt_or_read);
        for (int k = 1; k <= 9; ++k) {  // only rows and columns 1-9 travel
            EXPECT_EQ(board.M[k][0], -1);
            EXPECT_EQ(board.M[0][k], -1);
            EXPECT_EQ(board.M[k][10], -1);
            EXPECT_EQ(board.M[10][k], -1);
        }
    }
}

// A save holds 361 numbers: a file whose numbers do not end within the
// reader's bound (eight times what the game ever writes) is no save, and the
// reader stops there instead of reading on through a huge file.
TEST_F(SaveFile, NumbersThatGoOnPastTheReadersBoundAreNoSave) {
    const std::string text = board_form();
    const std::size_t bound = static_cast<std::size_t>(8 * 8192);
    const std::vector<std::string> numbers = numbers_of(text);
    const std::string board_part = joined({numbers.begin(), numbers.end() - 33}, " ");
    const std::string history_part = joined({numbers.end() - 33, numbers.end()}, " ");
    const struct {
        const char* name;
        std::string text;
        bool resumed;
    } cases[] = {
        {"blanks before it, ending at the bound", std::string(bound - text.size(), ' ') + text, true},
        {"one blank more", std::string(bound - text.size() + 1, ' ') + text, false},
        {"a megabyte of blanks before it", std::string(1 << 20, '\n') + text, false},
        {"a megabyte of blanks before its history",
         board_part + std::string(1 << 20, ' ') + history_part, false},
        {"a first number led by a megabyte of zeros", std::string(1 << 20, '0') + text, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        reset_game_state();
        set_board_frame();
        write_file("salvare.in", c.text);
        ::testing::internal::CaptureStderr();
        EXPECT_EQ(citire_salvare(), c.resumed);
        const std::string said = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(is_saved_game(), c.resumed);
        EXPECT_EQ(board.dealt_or_read, c.resumed) << "a quit must leave a refused file alone";
        if (c.resumed) {
            EXPECT_EQ(said, "");
        } else {
            EXPECT_EQ(said,
                      "Talvenorix: jocul salvat din salvare.in nu a fost reluat (numerele sale nu se incheie in "
                      "primii 65536 de octeti, cat incape un joc salvat)\n");
        }
    }
}

TEST_F(SaveFile, AShortFormBringsNoBoardButReplacesTheHistory) {
    set_saved_game();
    const Board before = board;
    write_file("salvare.in", "0\n1 1 0 0 0 0 0 0 0 0 2\n0 0 0 0 0 0 0 0 0 1 1\n0 0 0 0 0 0 0 0 0 0 0\n");
    // False means that no board was resumed, not that the file was refused: the history is taken
    // and dealt_or_read is set all the same.
    EXPECT_FALSE(citire_salvare());
    EXPECT_EQ(std::memcmp(&board.M, &before.M, sizeof board.M), 0);
    EXPECT_EQ(board.nr, before.nr);
    EXPECT_EQ(history.u[0] + history.u[1], 2);
    EXPECT_EQ(history.vu, 2);
    EXPECT_EQ(history.m[9], 1);
    EXPECT_EQ(history.vm, 1);
    EXPECT_EQ(history.vg, 0);
    EXPECT_EQ(history.g[8], 0);  // it was 1 in memory
    EXPECT_TRUE(board.dealt_or_read);
}

// The history has to be read whole before any of it is stored. In the last case, storing flags as
// they come would set u[1] and u[2], which the saved game has at 0.
TEST_F(SaveFile, NoUsableFileChangesNothing) {
    const struct {
        const char* name;
        const char* text;  // nullptr: no file at all
    } cases[] = {
        {"no file", nullptr},
        {"an empty file", ""},
        {"no number at all", "salvare\n"},
        {"a short form without its history", "0\n1 1 1\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The file of the case before must go, or the case without a file would find one.
        std::remove("salvare.in");
        if (c.text != nullptr) write_file("salvare.in", c.text);
        set_saved_game();
        // set_saved_game() leaves this flag alone, so it is cleared here to show that the reader
        // did not set it.
        board.dealt_or_read = false;
        EXPECT_FALSE(citire_salvare());
        EXPECT_TRUE(is_saved_game());
        EXPECT_FALSE(board.dealt_or_read);
    }
}

TEST_F(SaveFile, ABrokenBoardIsRefusedAndTheBoardInMemoryStays) {
    const std::vector<std::string> good = numbers_of(board_form());
    auto edit = [&](std::initializer_list<std::pair<int, const char*>> changes) {
        std::vector<std::string> numbers = good;
        for (auto [at, value] : changes) numbers[static_cast<std::size_t>(at)] = value;
        return joined(numbers, " ");
    };
    const std::string nr_plus_1 = std::to_string(std::stoi(good[nr_at]) + 1);
    const std::string nr_minus_1 = std::to_string(std::stoi(good[nr_at]) - 1);
    const struct {
        const char* name;
        std::string text;
        const char* reason;    // in the line on standard error
        bool history_taken;    // the history part was complete
    } cases[] = {
        {"the file ends in the board part", joined({good.begin(), good.begin() + 200}, " "), "incomplet", false},
        {"a word in the board part: the history after it is still read",
         edit({{V_at(3, 3), "x"}}), "incomplet", true},
        {"a short form whose first number became 1", "1\n" + joined({good.end() - 33, good.end()}, " "),
         "incomplet", true},
        {"a cell of M above 9", edit({{M_at(1, 6), "10"}}), "M, randul 1, coloana 6, contine 10", true},
        {"a cell of M below 0", edit({{M_at(1, 6), "-1"}}), "M, randul 1, coloana 6, contine -1", true},
        {"a cell of copie above 9", edit({{copie_at(9, 9), "12"}}), "copie, randul 9, coloana 9, contine 12", true},
        {"a cell of V at 0", edit({{V_at(5, 5), "0"}}), "V, randul 5, coloana 5, contine 0", true},
        {"a cell of V above 9", edit({{V_at(2, 2), "10"}}), "V, randul 2, coloana 2, contine 10", true},
        {"one digit of V changed, so the board could never be won", edit({{V_at(1, 9), "3"}}),
         "V nu este o solutie valida: cifra 3 apare de doua ori in randul 1", true},
        {"a colour other than 14 or 15", edit({{colors_at(4, 4), "2"}}), "colors, randul 4, coloana 4, contine 2, nu 15", true},
        {"a given digit drawn as the player's", edit({{colors_at(1, 1), "15"}}),
         "colors, randul 1, coloana 1, contine 15, nu 14", true},
        {"a player's digit drawn as a given", edit({{colors_at(1, 3), "14"}}),
         "colors, randul 1, coloana 3, contine 14, nu 15", true},
        {"a given digit changed in M", edit({{M_at(1, 1), "6"}, {nr_at, nr_plus_1.c_str()}}),
         "cifra data 5 din randul 1, coloana 1 difera de M (6) sau de V (5)", true},
        {"a given digit differing from V",
         edit({{M_at(1, 1), "6"}, {copie_at(1, 1), "6"}, {nr_at, nr_plus_1.c_str()}}),
         "cifra data 6 din randul 1, coloana 1 difera de M (6) sau de V (5)", true},
        {"nr one too small, so a wrong board could be won", edit({{nr_at, nr_minus_1.c_str()}}),
         "nr este", true},
        {"nr one too large", edit({{nr_at, nr_plus_1.c_str()}}), "nr este", true},
        {"level 0", edit({{t_at, "0"}}), "nivelul t este 0", true},
        {"level 4", edit({{t_at, "4"}}), "nivelul t este 4", true},
        {"a negative time", edit({{timp_at, "-1"}}), "timpul timp este -1", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        reset_game_state();
        set_board_frame();
        board.M[5][5] = 8;  // a board in memory that must stay
        board.nr = 3;
        board.t = 1;
        const Board before = board;
        history.u[7] = 1;
        history.vu = 1;
        write_file("salvare.in", c.text);
        ::testing::internal::CaptureStderr();
        EXPECT_FALSE(citire_salvare());
        const std::string said = ::testing::internal::GetCapturedStderr();
        EXPECT_NE(said.find(c.reason), std::string::npos) << said;
        EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
        EXPECT_EQ(std::memcmp(&board.M, &before.M, sizeof board.M), 0);
        EXPECT_EQ(std::memcmp(&board.V, &before.V, sizeof board.V), 0);
        EXPECT_EQ(board.nr, 3);
        EXPECT_EQ(board.t, 1);
        EXPECT_EQ(board.timp, 0);
        EXPECT_EQ(history.vm, c.history_taken ? 2 : 0);
        EXPECT_EQ(history.u[7], c.history_taken ? 0 : 1);
        EXPECT_FALSE(board.dealt_or_read) << "a quit must leave the refused file alone";
    }
}

TEST_F(SaveFile, AnEditedHistoryIsRepairedSoEveryLevelStillDeals) {
    // The puzzles have to be loaded for the deals at the end of this test.
    citire_fisiere(data_dir());
    write_file("salvare.in",
               "0\n"
               "1 1 2 0 0 0 0 0 0 0 7\n"     // counter says 7, two flags are 1
               "1 1 1 1 1 1 1 1 1 1 3\n"     // every puzzle dealt
               "0 0 0 0 0 0 0 0 0 1 12\n");  // a counter past 9
    EXPECT_FALSE(citire_salvare());
    // Counters are worked out from the flags equal to 1, not taken from the file: 7 becomes 2
    // here, and the 12 of the last level becomes 1.
    EXPECT_EQ(history.vu, 2);
    EXPECT_EQ(history.u[2], 2);  // kept: a flag other than 1 counts as free
    // A level with all ten flags set has no free puzzle left, so it is emptied and its counter
    // goes back to 0.
    for (int k = 0; k < 10; ++k) EXPECT_EQ(history.m[k], 0);
    EXPECT_EQ(history.vm, 0);
    EXPECT_EQ(history.vg, 1);

    for (int level = 1; level <= 3; ++level) {
        // 25 deals are more than twice the ten flags of a level, so dealing goes on well past the
        // point where they could all be used up.
        for (int n = 0; n < 25; ++n) joc_nou(level);  // each ends
    }
    EXPECT_GE(history.vm, 0);
    EXPECT_LE(history.vm, 9);
}

TEST_F(SaveFile, StartUpTakesOnlyTheHistory) {
    write_file("salvare.in", board_form());
    set_saved_game();
    const History stored = history;
    reset_game_state();
    set_board_frame();
    read_stored_history();
    EXPECT_EQ(std::memcmp(&history, &stored, sizeof stored), 0);
    EXPECT_EQ(board.nr, 0);
    EXPECT_EQ(board.M[1][1], 0);
    EXPECT_FALSE(board.dealt_or_read);  // so a quit right away leaves the file alone
}

}  // namespace
