// Helpers for running the whole game in tests.
// A scripted console, a working directory with a small puzzle library, and
// where the menu labels stand.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "console/console.h"
#include "console/console_message.h"
#include "graphics/headless/headless.h"
#include "support/text_files.h"

namespace shell_test {

// Standard input is `input` and then its end; writes and clears are logged.
class ConsoleScript {
public:
    explicit ConsoleScript(std::string input);
    ~ConsoleScript();
    ConsoleScript(const ConsoleScript&) = delete;
    ConsoleScript& operator=(const ConsoleScript&) = delete;

    std::size_t unread() const { return input_.size() - next_; }
    // Runs at each clear, e.g. to note whether the window is open yet.
    std::function<std::string()> on_clear;
    // The locale's character set the entry finds: the C locale's unless set.
    std::string character_set = "ANSI_X3.4-1968";

    // "read", "write:<text>", "clear<on_clear()>", "message:<line>"
    std::vector<std::string> log;

private:
    std::string input_;
    std::size_t next_ = 0;
    console::Hooks previous_;
};

// A fresh temporary working directory for one test; the old one comes back.
class WorkDir {
public:
    WorkDir();
    ~WorkDir();
    WorkDir(const WorkDir&) = delete;
    WorkDir& operator=(const WorkDir&) = delete;
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path previous_;
    std::filesystem::path path_;
};

// The library of every test game: each puzzle of each level is the same
// solved grid with only the centre cell empty (count 1), so one digit typed
// at the starting cursor wins, and any other digit leaves it unsolved.
constexpr int centre_solution = 9;
void write_library(const std::filesystem::path& dir);

using test_files::read_file;
using test_files::write_file;

// ---- Where the labels stand on a 1026 x 793 screen, with the test font ----

constexpr int screen_width = 1026;
constexpr int screen_height = 793;

struct Point {
    int x, y;
};
// A label as a screen draws it: top-left corner, text, SANS_SERIF_FONT size.
struct Label {
    int left, top;
    const char* text;
    int size;
};
Point centre(const Label& label);       // where a click on it goes
Point first_glyph(const Label& label);  // the middle of its first character

Label title_start();            // "Start joc"
Label title_instructions();     // "Instructiuni"
Label back_button();            // "Înapoi" of every screen that has one
Label choice_new();             // "Joc nou"
Label choice_previous();        // "Joc anterior"
Label level_button(int level);  // "Usor", "Mediu", "Greu"

// One whole game per test: a fresh game state, a working directory holding
// the test library, the name "Ana" on the console, a 1026 x 793 headless
// screen. Steps are added to `s`, then run() plays them.
class GameTest : public ::testing::Test {
protected:
    GameTest();

    int run();  // run_game(); a test that hangs would throw ScriptEnded instead

    void click(const Label& label);
    // Moves the pointer off every button: while it rests on one, the menus
    // leave ESC waiting.
    void park() { s.move(1, 1); }
    // Checks, when the game next waits, that the label's first character is
    // drawn (yellow, or green under the pointer), or that the spot is black.
    void expect_shown(const Label& label, std::string where);
    void expect_blank(const Label& label, std::string where);

    std::filesystem::path save_file() const { return dir.path() / "salvare.in"; }

    WorkDir dir;
    ConsoleScript console{"Ana\n"};
    headless::Session s;
};

}  // namespace shell_test
