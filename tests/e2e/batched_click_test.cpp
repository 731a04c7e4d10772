// Clicks that reach the game together with the move before them, as touchpad
// taps, touch screens and remote desktops send them: the press must count for
// the button under it, on a first click and after a quick move from one
// hovered button onto another.
#include <gtest/gtest.h>

#include <memory>

#include "player.h"
#include "x_tools.h"

namespace e2e {
namespace {

class BatchedClick : public ::testing::Test {
protected:
    void SetUp() override {
        // No skipping: without its X server this test has not run, so it fails.
        ASSERT_FALSE(dir_.path().empty()) << "no temporary directory";
        server_ = std::make_unique<XServer>(1920, 1080);
        ASSERT_FALSE(server_->name().empty()) << "Xvfb could not be started";
        screen_ = std::make_unique<Screen>(server_->name());
        ASSERT_TRUE(screen_->ok()) << "no connection to " << server_->name();
        dir_.write_known_library();
        game_ = std::make_unique<Game>(*screen_, dir_, "Ana");
        ASSERT_TRUE(game_->window()) << game_->process().out() << game_->process().err();
        ASSERT_TRUE(game_->shows_only(game_->layout().title_screen())) << game_->trouble();
    }

    void TearDown() override {
        if (HasFailure()) dir_.keep();
    }

    std::unique_ptr<XServer> server_;
    std::unique_ptr<Screen> screen_;
    PlayDir dir_;
    std::unique_ptr<Game> game_;
};

TEST_F(BatchedClick, FirstClickOnAButtonCounts) {
    const Layout& at = game_->layout();
    const Box start = at.start_joc();
    screen_->move_and_click(start.centre_x(), start.centre_y());
    EXPECT_TRUE(game_->shows_only(at.choice_screen())) << game_->trouble();
}

TEST_F(BatchedClick, QuickMoveOntoAnotherButtonCountsForThatOne) {
    const Layout& at = game_->layout();
    const Box instructions = at.instructiuni();
    const Box start = at.start_joc();
    screen_->move(instructions.centre_x(), instructions.centre_y());
    ASSERT_TRUE(game_->shows(instructions, Look::green)) << game_->trouble();
    screen_->move_and_click(start.centre_x(), start.centre_y());
    EXPECT_TRUE(game_->shows_only(at.choice_screen())) << game_->trouble();
}

}  // namespace
}  // namespace e2e
