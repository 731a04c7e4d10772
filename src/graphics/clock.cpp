// The calendar clock.
#include "graphics/clock.h"

#include <ctime>
#include <utility>

namespace game_clock {
namespace {

// The static is built on the first call, so the clock can be used even while other files' globals
// are being initialised.
std::function<std::int64_t()>& clock_function() {
    static std::function<std::int64_t()> clock;
    return clock;
}

}  // namespace

std::int64_t now_seconds() {
    if (const auto& clock = clock_function()) return clock();
    return static_cast<std::int64_t>(std::time(nullptr));
}

std::function<std::int64_t()> set_clock(std::function<std::int64_t()> clock) {
    // Returning the previous function lets the caller put it back later.
    return std::exchange(clock_function(), std::move(clock));
}

}  // namespace game_clock
