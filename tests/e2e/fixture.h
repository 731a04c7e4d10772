// What every end-to-end test starts from: a private Xvfb of the size under
// test, our connection to it, and a play directory. After a failure the
// directory is kept (with the game's last picture, see Game).
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>

#include "play_files.h"
#include "x_display.h"

namespace e2e {

struct ScreenSize {
    int width, height;
};
inline void PrintTo(const ScreenSize& size, std::ostream* out) { *out << size.width << "x" << size.height; }

inline std::string size_name(const ::testing::TestParamInfo<ScreenSize>& info) {
    return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
}

class ScreenTest : public ::testing::TestWithParam<ScreenSize> {
protected:
    void SetUp() override;
    void TearDown() override;

    const Screen& screen() const { return *screen_; }
    PlayDir& dir() { return dir_; }

    // Writes the screen to $TALVENORIX_SHOTS_DIR/`file` when that is set.
    void shot(const std::string& file) const;

private:
    std::unique_ptr<XServer> server_;
    std::unique_ptr<Screen> screen_;
    PlayDir dir_;
};

// The sizes every test runs at.
inline const auto screen_sizes = ::testing::Values(ScreenSize{1024, 768}, ScreenSize{1920, 1080});

}  // namespace e2e
