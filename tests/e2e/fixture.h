// The fixture of every end-to-end test: a private screen and a play directory.
// The Xvfb has the size under test; after a failure the directory is kept
// (with the game's last picture, see Game).
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <iostream>
#include <memory>
#include <ostream>
#include <string>
#include <tuple>

#include "play_files.h"
#include "support/unavailable.h"
#include "x_tools.h"

namespace e2e {

struct ScreenSize {
    int width, height;
};
inline void PrintTo(const ScreenSize& size, std::ostream* out) { *out << size.width << "x" << size.height; }

// The sizes every test runs at.
inline const auto screen_sizes = ::testing::Values(ScreenSize{1024, 768}, ScreenSize{1920, 1080});

inline std::string size_name(const ::testing::TestParamInfo<ScreenSize>& info) {
    return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
}

// The one size of the tests whose case, not the screen, is what varies.
inline const auto small_screen = ::testing::Values(ScreenSize{1024, 768});

// The test name of a ScreenSize and a case with a `name`: the case's name.
inline constexpr auto case_name = [](const auto& info) { return std::string(std::get<1>(info.param).name); };

inline ScreenSize size_of(const ScreenSize& size) { return size; }
template <typename Other>
ScreenSize size_of(const std::tuple<ScreenSize, Other>& param) {
    return std::get<0>(param);
}

// Param is a ScreenSize, or a ScreenSize and one more value.
template <typename Param = ScreenSize>
class ScreenTest : public ::testing::TestWithParam<Param> {
protected:
    void SetUp() override {
        ASSERT_FALSE(dir_.path().empty()) << "no temporary directory";
        const ScreenSize size = size_of(this->GetParam());
        server_ = std::make_unique<XServer>(size.width, size.height);
        if (server_->name().empty()) XTEST_UNAVAILABLE("Xvfb could not be started");
        screen_ = std::make_unique<Screen>(server_->name());
        ASSERT_TRUE(screen_->ok()) << "no connection to " << server_->name();
        ASSERT_EQ(screen_->width(), size.width);
        ASSERT_EQ(screen_->height(), size.height);
    }

    void TearDown() override {
        if (!this->HasFailure()) return;
        dir_.keep();
        std::cerr << "The play directory is kept in " << dir_.path() << "\n";
    }

    const Screen& screen() const { return *screen_; }
    PlayDir& dir() { return dir_; }
    bool at_size(int width) const { return size_of(this->GetParam()).width == width; }

    // Writes the screen to $TALVENORIX_SHOTS_DIR/`file` when that is set.
    void shot(const std::string& file) const {
        const char* shots = std::getenv("TALVENORIX_SHOTS_DIR");
        if (shots == nullptr || *shots == '\0') return;
        EXPECT_TRUE(save_png(screen_->grab(), std::string(shots) + "/" + file)) << "cannot write " << file;
    }

private:
    std::unique_ptr<XServer> server_;
    std::unique_ptr<Screen> screen_;
    PlayDir dir_;
};

}  // namespace e2e
