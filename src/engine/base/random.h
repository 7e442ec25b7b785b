// The one seeded random generator of the game; a headless run with the same seed repeats exactly.
#pragma once

#include <cstdint>
#include <random>

namespace sluice {

class Random {
 public:
  static void Seed(uint64_t seed) { Engine().seed(seed); }
  // Integer in [minInclusive, maxExclusive); returns minInclusive for an empty range.
  static int Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    return std::uniform_int_distribution<int>(minInclusive, maxExclusive - 1)(Engine());
  }
  // Float in [minInclusive, maxInclusive].
  static float Range(float minInclusive, float maxInclusive) {
    if (maxInclusive <= minInclusive) return minInclusive;
    return std::uniform_real_distribution<float>(minInclusive, maxInclusive)(Engine());
  }
  static uint32_t Next() { return static_cast<uint32_t>(Engine()()); }

 private:
  static std::mt19937_64& Engine() {
    static std::mt19937_64 engine(1);
    return engine;
  }
};

}  // namespace sluice
