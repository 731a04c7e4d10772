// The calendar clock and the game's one random generator, both replaceable in
// tests (the headless display installs a virtual clock and a fixed seed).
#pragma once

#include <cstdint>
#include <functional>

namespace game_clock {

// Current calendar time in whole seconds.
std::int64_t now_seconds();
// Replaces the clock; an empty function restores the system clock.
std::function<std::int64_t()> set_clock(std::function<std::int64_t()> clock);

// Seeds the one random generator of the game.
void seed_random(std::uint32_t seed);
// A draw uniform over 0..9.
int random_index();

}  // namespace game_clock
