// The dealer's random generator: which of a level's ten puzzles comes next.
// The game seeds it from the clock at start-up; tests seed it to deal the
// same puzzles every run.
#pragma once

#include <cstdint>

namespace dealer {

void seed_random(std::uint32_t seed);
// A draw uniform over 0..9.
int random_index();

}  // namespace dealer
