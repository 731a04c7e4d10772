// The calendar clock and the game's one random generator.
#include "graphics/clock.h"

#include <ctime>
#include <random>
#include <utility>

namespace game_clock {
namespace {

std::function<std::int64_t()>& clock_function() {
    static std::function<std::int64_t()> clock;
    return clock;
}

std::mt19937& generator() {
    static std::mt19937 engine;
    return engine;
}

}  // namespace

std::int64_t now_seconds() {
    if (const auto& clock = clock_function()) return clock();
    return static_cast<std::int64_t>(std::time(nullptr));
}

std::function<std::int64_t()> set_clock(std::function<std::int64_t()> clock) {
    return std::exchange(clock_function(), std::move(clock));
}

void seed_random(std::uint32_t seed) { generator().seed(seed); }

int random_index() {
    std::uniform_int_distribution<int> ten(0, 9);
    return ten(generator());
}

}  // namespace game_clock
