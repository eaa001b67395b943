#include "engine/core/Random.h"

#include <cstdlib>
#include <random>

namespace engine {

namespace {
std::mt19937& generator() {
    static std::mt19937 g(0);
    return g;
}
}  // namespace

void seedRandom(uint32_t seed) {
    srand48(static_cast<long>(seed));
    generator().seed(seed);
}

float randomUnit() {
    // 24 random bits give every float in [0, 1) the same chance and never 1.0.
    return static_cast<float>(generator()() >> 8) * (1.0f / 16777216.0f);
}

float randomRange(float lo, float hi) {
    return lo + (hi - lo) * randomUnit();
}

float randomMinus1To1() {
    return randomRange(-1.f, 1.f);
}

int randomInt(int lo, int hi) {
    if (hi <= lo) return lo;
    return std::uniform_int_distribution<int>(lo, hi)(generator());
}

}  // namespace engine
