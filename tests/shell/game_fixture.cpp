// Helpers for running the whole game in tests.
#include "game_fixture.h"

#include <cstdlib>
#include <cstring>
#include <sstream>
#include <stdexcept>

#include "graphics/graphics.h"
#include "graphics/headless/headless.h"
#include "puzzles/library_files.h"
#include "shell/game.h"
#include "state/state.h"

namespace shell_test {

// The hooks keep a pointer to this object, so it can be neither copied nor outlived by them; the
// destructor puts the previous ones back.
ConsoleScript::ConsoleScript(std::string input) : input_(std::move(input)) {
    previous_ = console::set_hooks({
        [this] {
            log.push_back("read");
            if (next_ == input_.size()) return console::end_of_input;
            return static_cast<int>(static_cast<unsigned char>(input_[next_++]));
        },
        [this](std::string_view text) { log.push_back("write:" + std::string(text)); },
        [this] { log.push_back("clear" + (on_clear ? on_clear() : std::string())); },
        [this] { return character_set; },
        [this](std::string_view line) { log.push_back("message:" + std::string(line)); },
    });
}

ConsoleScript::~ConsoleScript() {
    console::set_hooks(previous_);
}

WorkDir::WorkDir() : previous_(std::filesystem::current_path()) {
    std::string pattern = (std::filesystem::temp_directory_path() / "talvenorix-shell-XXXXXX").string();
    // mkdtemp writes the folder's name over the X characters, so it gets a string of our own to
    // change, and path_ takes the result afterwards.
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
    std::filesystem::current_path(path_);
}

WorkDir::~WorkDir() {
    // The process steps out of the folder before deleting it. The error_code overload keeps a
    // failed removal from throwing out of a destructor.
    std::filesystem::current_path(previous_);
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

namespace {

// A valid solved grid: each row the one above shifted by three, each band by one.
int solution_digit(int r, int c) { return ((r - 1) * 3 + (r - 1) / 3 + (c - 1)) % 9 + 1; }

std::string grid_text(bool centre_empty) {
    std::ostringstream out;
    for (int r = 1; r <= 9; ++r) {
        for (int c = 1; c <= 9; ++c) {
            const bool empty = centre_empty && r == 5 && c == 5;
            out << (empty ? 0 : solution_digit(r, c)) << ' ';
        }
        out << '\n';
    }
    return out.str();
}

}  // namespace

void write_library(const std::filesystem::path& dir) {
    // Row 5, column 5: (12 + 1 + 4) % 9 + 1 = 9. A change to the grid formula has to be repeated
    // here, or the check no longer ties the winning key to the files.
    static_assert(((5 - 1) * 3 + (5 - 1) / 3 + (5 - 1)) % 9 + 1 == centre_solution);
    std::string level, solutions;
    // Ten equal puzzles, so the outcome does not depend on which one the game picks. A level file
    // holds 10 x (1 count + 9 rows) = 100 lines, a solution file 90.
    for (int p = 0; p < 10; ++p) {
        level += "1\n" + grid_text(true);
        solutions += grid_text(false);
    }
    for (int k = 0; k < 3; ++k) {
        write_file(dir / library_files::level_names[k], level);
        write_file(dir / library_files::solution_names[k], solutions);
    }
}

namespace {

int width_of(const char* text, int size) {
    // The text is counted in bytes, one per character in the game's code page: the back button's
    // six characters at size 6 are 6 x 26 = 156 wide.
    return headless::fixed_char_width(size) * static_cast<int>(std::strlen(text));
}

}  // namespace

Point centre(const Label& label) {
    return {label.left + width_of(label.text, label.size) / 2,
            label.top + headless::fixed_text_height(label.size) / 2};
}

Point first_glyph(const Label& label) {
    return {label.left + headless::fixed_char_width(label.size) / 2,
            label.top + headless::fixed_text_height(label.size) / 2};
}

// Written down for 1026 x 793 and the test font (size 8: 40 x 80 per
// character, size 6: 26 x 53, size 4: 20 x 42).
Label title_start() { return {62, 543, "Start joc", 8}; }
Label title_instructions() { return {484, 543, "Instructiuni", 8}; }
Label back_button() { return {40, 701, "\xCEnapoi", 6}; }
Label choice_new() { return {373, 211, "Joc nou", 8}; }
Label choice_previous() { return {273, 422, "Joc anterior", 8}; }

Label level_button(int level) {
    static const Label levels[] = {{461, 237, "Usor", 6}, {448, 423, "Mediu", 6}, {461, 609, "Greu", 6}};
    // Levels run from 1 to 3; the index is not checked.
    return levels[level - 1];
}

namespace {

headless::Options no_window() {
    headless::Options options;
    options.open_window = false;  // the game opens its own
    return options;
}

// The inside of the label's first glyph cell, all of one colour.
bool first_glyph_is(const headless::Session& s, const Label& label, int color) {
    const int w = headless::fixed_char_width(label.size);
    const int h = headless::fixed_text_height(label.size);
    // One pixel is left out on each side: the size 8 cell at (62, 543) is tested from (63, 544) to
    // (100, 621).
    return s.all(label.left + 1, label.top + 1, label.left + w - 2, label.top + h - 2,
                 headless::rgb(color));
}

}  // namespace

// Members are built in header order: the working directory, the console, then the session. By the
// time the body runs, dir exists and can take the library.
GameTest::GameTest() : s(screen_width, screen_height, no_window()) {
    reset_game_state();
    write_library(dir.path());
}

int GameTest::run() { return run_game(); }

void GameTest::click(const Label& label) {
    const Point p = centre(label);
    s.click(p.x, p.y);
}

void GameTest::expect_shown(const Label& label, std::string where) {
    // The step runs after this call has returned, so label and where are captured by value. Green
    // counts too, because a click leaves the pointer where it was.
    s.check([this, label, where] {
        EXPECT_TRUE(first_glyph_is(s, label, YELLOW) || first_glyph_is(s, label, GREEN))
            << label.text << " is not drawn: " << where;
    });
}

void GameTest::expect_blank(const Label& label, std::string where) {
    s.check([this, label, where] {
        // Only the first character's cell is looked at, so no label of the current screen may
        // cover that spot.
        EXPECT_TRUE(first_glyph_is(s, label, BLACK)) << label.text << " is still drawn: " << where;
    });
}

}  // namespace shell_test
