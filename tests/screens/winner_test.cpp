// The winner screen: where its texts land and the save it leaves behind.
#include "screens/screens.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "screens/screen_fixture.h"

namespace {

using screens_test::label_at;
using screens_test::open_screen;

// Runs each test in an empty directory of its own, where the save file goes.
class WinnerScreen : public testing::Test {
protected:
    // The working directory belongs to the whole process, so the old one is noted first. TearDown
    // runs even when the assertion below fails, and it needs that path.
    void SetUp() override {
        old_dir_ = std::filesystem::current_path();
        // mkdtemp replaces the X's in place, so this must be a writable array and not a pointer to
        // a literal; afterwards it holds the real directory name.
        char pattern[] = "/tmp/talvenorix-winner-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir_ = pattern;
        std::filesystem::current_path(dir_);
    }
    void TearDown() override {
        // Step out of the directory before deleting it, so that the process is not left in a
        // folder that no longer exists.
        std::filesystem::current_path(old_dir_);
        std::filesystem::remove_all(dir_);
    }
    // The relative name resolves inside the test's own directory. A missing file gives an empty
    // string, which fails the comparison instead of stopping the test.
    static std::string save_file() {
        std::ifstream in("salvare.in");
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

private:
    std::filesystem::path old_dir_, dir_;
};

TEST_F(WinnerScreen, LayoutAt1026x793) {
    auto s = open_screen(1026, 793);
    // The exclamation mark is part of the stored name, so centring counts four characters of 26
    // pixels.
    std::strcpy(player.sir, "Ana!");
    board.timp = 3725;
    castigator();
    // Three rows of 53 under the greeting: (793 - 159 - 8) / 3 = 208.
    EXPECT_EQ(winner_layout(1026, 793, "Ana!", "01:02:05").felicitari.y, 208);
    EXPECT_TRUE(label_at(*s, (1026 - 11 * 26) / 2, 208, "Felicitari,", 6, YELLOW));
    EXPECT_TRUE(label_at(*s, (1026 - 4 * 26) / 2, 267, "Ana!", 6, YELLOW));
    EXPECT_TRUE(label_at(*s, 40, 480, "Ai terminat in:", 6, YELLOW));
    // The time follows its caption on the same row: 15 characters of 26 pixels from x = 40 end at
    // 430, and 5 more pixels give 435.
    EXPECT_TRUE(label_at(*s, 40 + 15 * 26 + 5, 480, "01:02:05", 6, YELLOW));
    EXPECT_TRUE(label_at(*s, 40, 701, "\xCEnapoi", 6, YELLOW));
    EXPECT_STREQ(time_parts.character, "01:02:05");
}

TEST_F(WinnerScreen, EmptyNameShowsTheExclamationCentred) {
    auto s = open_screen(1026, 793);
    std::strcpy(player.sir, "!");
    castigator();
    EXPECT_TRUE(label_at(*s, (1026 - 26) / 2, 267, "!", 6, YELLOW));
}

TEST_F(WinnerScreen, ClearsTheBoardAndStoresOnlyTheHistory) {
    auto s = open_screen(1026, 793);
    // The temporary stream closes at the end of this statement, so the old text is on disk before
    // castigator replaces it.
    std::ofstream("salvare.in") << "1 5 3 0\n";  // an older board form, to be replaced
    setfillstyle(SOLID_FILL, WHITE);
    // Four x, y pairs: a white square from 600 to 650 that stands in for leftover board drawing
    // and must be wiped.
    const int board_cell[] = {600, 600, 600, 650, 650, 650, 650, 600};
    fillpoly(4, board_cell);
    std::strcpy(player.sir, "Ana!");
    board.nr = 0;
    history.u[2] = history.u[5] = 1;
    history.vu = 2;
    castigator();
    EXPECT_TRUE(s->all(600, 600, 650, 650, headless::rgb(BLACK)));
    // The lone 0 takes the place of the board form. In the first row the two flags set above
    // appear as 1 at places 2 and 5, counted from 0, and the 2 closes the row.
    EXPECT_EQ(save_file(),
              "0\n"
              "0 0 1 0 0 1 0 0 0 0 2\n"
              "0 0 0 0 0 0 0 0 0 0 0\n"
              "0 0 0 0 0 0 0 0 0 0 0\n");
}

TEST_F(WinnerScreen, BackButtonBoxIsItsLabel) {
    auto s = open_screen(1026, 793);
    std::strcpy(player.sir, "Ana!");
    castigator();
    // The bottom-right corner of the size-6 label, 53 rows high.
    s->move(40 + 6 * 26, 701 + 53).press();
    // Box edges count as hits, so the press at (196, 754) is accepted. The instructions screen's
    // button ends one row higher, at 753.
    EXPECT_EQ(button_loop(winner_button(), false), 1);
    EXPECT_EQ(winner_button()[0].left, 40);
    EXPECT_EQ(winner_button()[0].top, 701);
    EXPECT_TRUE(label_at(*s, 40, 701, "\xCEnapoi", 6, GREEN));
}

}  // namespace
