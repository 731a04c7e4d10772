// The dealer's random generator.
#include "puzzles/dealer_random.h"

#include <random>

namespace dealer {
namespace {

// One engine serves the whole process, so seeding it fixes every later draw; unseeded, it starts
// from the standard's fixed default seed.
std::mt19937& generator() {
    static std::mt19937 engine;
    return engine;
}

}  // namespace

void seed_random(std::uint32_t seed) { generator().seed(seed); }

int random_index() {
    std::uniform_int_distribution<int> ten(0, 9);
    return ten(generator());
}

}  // namespace dealer
