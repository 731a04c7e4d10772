// The calendar clock, replaceable in tests (the headless display installs a
// virtual one).
#pragma once

#include <cstdint>
#include <functional>

namespace game_clock {

// Current calendar time in whole seconds.
std::int64_t now_seconds();
// Replaces the clock; an empty function restores the system clock.
std::function<std::int64_t()> set_clock(std::function<std::int64_t()> clock);

}  // namespace game_clock
