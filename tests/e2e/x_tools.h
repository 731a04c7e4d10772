// The X test tools under the end-to-end tests' own names, and the game's
// colours as the screen shows them.
#pragma once

#include <cstdint>

#include "support/image.h"
#include "support/process.h"
#include "support/x_display.h"

namespace e2e {

using namespace std::chrono_literals;

using xtest::Box;
using xtest::environment;
using xtest::eventually;
using xtest::Image;
using xtest::Process;
using xtest::save_png;
using xtest::Screen;
using xtest::Spawn;
using xtest::WindowId;
using xtest::XServer;

namespace rgb {
constexpr std::uint32_t black = 0x000000;
constexpr std::uint32_t green = 0x00AA00;
constexpr std::uint32_t yellow = 0xFFFF55;
constexpr std::uint32_t white = 0xFFFFFF;
constexpr std::uint32_t block_line = 0x6CC365;  // 6669164 as 0x00BBGGRR
}  // namespace rgb

}  // namespace e2e
