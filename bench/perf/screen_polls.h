// The driver's looks at the X screen: whether a colour shows in a box, and
// polling for a pixel or a box to change; plus a bare reference window.
#pragma once

#include <chrono>
#include <cstdint>

#include "support/x_display.h"

namespace perf {

using xtest::Box;

// Screen colours as the X server holds them: 0xRRGGBB.
constexpr std::uint32_t x_green = 0x00AA00;
constexpr std::uint32_t x_yellow = 0xFFFF55;

// Whether any pixel of `box` has exactly `colour`.
bool has_colour(const xtest::Screen& screen, const Box& box, std::uint32_t colour);

// Polls until the condition holds; false when `limit` passes first.
bool wait_pixel(const xtest::Screen& screen, int x, int y, std::uint32_t colour, std::chrono::milliseconds limit);
bool wait_colour(const xtest::Screen& screen, const Box& box, std::uint32_t colour, std::chrono::milliseconds limit);
bool wait_no_colour(const xtest::Screen& screen, const Box& box, std::uint32_t colour,
                    std::chrono::milliseconds limit);

// A bare Xlib window over the whole screen of DISPLAY that takes pointer,
// key and button events and does nothing else: the least any X program pays
// for them on this machine. Runs until killed.
int run_reference_window();

}  // namespace perf
