// The console name entry: the editing codes, the limits, terminal keys.
#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "game_fixture.h"
#include "shell/name_entry.h"
#include "shell/state.h"

namespace {

using shell_test::ConsoleScript;

const std::string esc = "\x1b";
std::string zero(char code) { return std::string(1, '\0') + code; }

struct Case {
    const char* what;
    std::string input;
    std::string name;      // sir as left, '!' included
    std::size_t unread = 0;
};

class NameEntry : public ::testing::TestWithParam<Case> {
protected:
    void SetUp() override { reset_game_state(); }
};

TEST_P(NameEntry, LeavesTheEditedNameWithItsMark) {
    const Case& c = GetParam();
    ConsoleScript console_script(c.input);
    citire_nume();

    EXPECT_EQ(player.ltext, static_cast<int>(c.name.size()));
    std::string expected(sizeof player.sir, '\0');
    expected.replace(0, c.name.size(), c.name);
    EXPECT_EQ(std::string(player.sir, sizeof player.sir), expected) << "bytes behind the name must be 0";
    EXPECT_EQ(console_script.unread(), c.unread) << "the entry reads up to its line feed only";
}

INSTANTIATE_TEST_SUITE_P(
    Bytes, NameEntry,
    ::testing::Values(
        Case{"empty line", "\n", "!"},
        Case{"plain name", "Ana\n", "Ana!"},
        Case{"left then backspace", "Ana" + zero(75) + "\b\n", "Aa!"},
        Case{"typing appends at the end", "Ana" + zero(75) + zero(75) + "x" + "\b\n", "Aax!"},
        Case{"delete after the position", "Ana" + zero(75) + zero(75) + "\x7f\n", "Aa!"},
        Case{"left stops at 0, right at the end",
             "ab" + zero(75) + zero(75) + zero(75) + "\b" + zero(77) + zero(77) + zero(77) + "\x7f\n",
             "ab!"},
        Case{"two backspaces", "abc\b\b\n", "a!"},
        Case{"up clears the name", "Ana" + zero(72) + "Bo\n", "Bo!"},
        Case{"down does nothing and is not typed", "Ana" + zero(80) + "\n", "Ana!"},
        Case{"0 then line feed ends", "Ana" + zero(10) + "xyz\n", "Ana!", 4},
        Case{"0 then backspace removes nothing", "Ana" + zero(8) + "\n", "Ana!"},
        Case{"bytes 128-255 and controls dropped", "A\x80n\xFF\t\ra\x01\n", "Ana!"},
        Case{"80 characters at most", std::string(85, 'x') + "\b\n", std::string(79, 'x') + "!"},
        Case{"end of input without a line feed", "Bob", "Bob!"},
        Case{"end of input at once", "", "!"},
        Case{"end of input after a 0", "Bo" + std::string(1, '\0'), "Bo!"},
        Case{"terminal left and backspace", "Ana" + esc + "[D\b\n", "Aa!"},
        Case{"keypad-mode left, right and delete",
             "Ana" + esc + "OD" + esc + "OD" + esc + "OC" + "\x7f\n", "An!"},
        Case{"terminal up clears", "Ana" + esc + "[A" + "Bo\n", "Bo!"},
        Case{"other sequences dropped whole",
             "A" + esc + "[3~" + esc + "[1;5D" + esc + "OP" + esc + "x" + "na\n", "Ana!"},
        Case{"a broken sequence gives its line feed back", "Bo" + esc + "[\n" + "zz", "Bo!", 2}),
    [](const ::testing::TestParamInfo<Case>& param) {
        std::string name;
        for (const char ch : std::string(param.param.what)) name += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
        return name;
    });

TEST(NameEntryConsole, PromptsFirstAndClearsAfterTheLastByte) {
    reset_game_state();
    ConsoleScript console_script("Al\n");
    citire_nume();
    const std::vector<std::string> expected = {
        "write:Scrieti-va numele si apasati ENTER:\n", "read", "read", "read", "clear"};
    EXPECT_EQ(console_script.log, expected);
}

}  // namespace
