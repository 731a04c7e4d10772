// The private screen and play directory of each test (see fixture.h).
#include "fixture.h"

#include <cstdlib>

namespace e2e {

// The order matters: the screen connects by the name the server reports, so an empty name skips
// the test before any connection is tried.
void ScreenTest::SetUp() {
    ASSERT_FALSE(dir_.path().empty()) << "no temporary directory";
    server_ = std::make_unique<XServer>(GetParam().width, GetParam().height);
    if (server_->name().empty()) GTEST_SKIP() << "Xvfb could not be started";
    screen_ = std::make_unique<Screen>(server_->name());
    ASSERT_TRUE(screen_->ok()) << "no connection to " << server_->name();
    ASSERT_EQ(screen_->width(), GetParam().width);
    ASSERT_EQ(screen_->height(), GetParam().height);
}

void ScreenTest::TearDown() {
    // Runs after a failed or skipped SetUp too, so it touches only dir_, never screen_, which may
    // still be null.
    if (!HasFailure()) return;
    dir_.keep();
    std::cerr << "The play directory is kept in " << dir_.path() << "\n";
}

void ScreenTest::shot(const std::string& file) const {
    const char* shots = std::getenv("TALVENORIX_SHOTS_DIR");
    // Unset and empty both mean no pictures, and the screen is not even grabbed.
    if (shots == nullptr || *shots == '\0') return;
    EXPECT_TRUE(save_png(screen_->grab(), std::string(shots) + "/" + file)) << "cannot write " << file;
}

}  // namespace e2e
