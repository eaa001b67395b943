// Random numbers. Two sources, both seeded from one value (--seed) so runs repeat:
// the C library's 48-bit generator (lrand48, seeded with srand48) and the engine's uniform
// generator behind randomUnit()/randomRange().
#pragma once

#include <cstdint>

namespace engine {

void seedRandom(uint32_t seed);
// Uniform in [0, 1).
float randomUnit();
// Uniform in [lo, hi).
float randomRange(float lo, float hi);
// Uniform in [-1, 1), the usual spread for particle variances.
float randomMinus1To1();
// Uniform integer in [lo, hi].
int randomInt(int lo, int hi);

}  // namespace engine
