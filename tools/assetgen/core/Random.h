// A small deterministic random source for drawing (scattered stars, petals, bokeh).
// The standard distributions differ between library versions, so the generator uses its own
// arithmetic: the same seed gives the same picture on every machine.
#pragma once

#include <cstdint>
#include <string_view>

namespace assetgen {

class Rng {
  public:
    explicit Rng(uint64_t seed = 0x5a10a5a1u) : state_(seed) {}

    // A seed made from a name, so every generated file has its own fixed sequence.
    static uint64_t seedFor(std::string_view name) {
        uint64_t h = 1469598103934665603ull;  // FNV-1a
        for (unsigned char c : name) h = (h ^ c) * 1099511628211ull;
        return h;
    }

    uint64_t next() {  // splitmix64
        uint64_t z = (state_ += 0x9e3779b97f4a7c15ull);
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
        return z ^ (z >> 31);
    }
    // Uniform in [0, 1), 53 bits.
    double unit() { return static_cast<double>(next() >> 11) * (1.0 / 9007199254740992.0); }
    double uniform(double lo, double hi) { return lo + (hi - lo) * unit(); }
    // Uniform whole number in [0, n).
    int below(int n) { return n <= 0 ? 0 : static_cast<int>(next() % static_cast<uint64_t>(n)); }

  private:
    uint64_t state_;
};

}  // namespace assetgen
