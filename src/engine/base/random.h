// The game's seeded random streams. Each subsystem draws from a stream of its own, so a draw added in one
// (a new visual effect) never shifts the sequence of another (gameplay), and recorded plays keep repeating.
// `Random::Seed` seeds every stream from one seed: a headless run with the same seed repeats exactly.
#pragma once

#include <cstdint>
#include <random>

namespace sluice {

class Random {
 public:
  class Stream {
   public:
    explicit Stream(uint64_t seed = 1) : engine_(seed) {}
    void Seed(uint64_t seed) { engine_.seed(seed); }
    // Integer in [minInclusive, maxExclusive); returns minInclusive for an empty range.
    int Range(int minInclusive, int maxExclusive) {
      if (maxExclusive <= minInclusive) return minInclusive;
      return std::uniform_int_distribution<int>(minInclusive, maxExclusive - 1)(engine_);
    }
    // Float in [minInclusive, maxInclusive].
    float Range(float minInclusive, float maxInclusive) {
      if (maxInclusive <= minInclusive) return minInclusive;
      return std::uniform_real_distribution<float>(minInclusive, maxInclusive)(engine_);
    }
    uint32_t Next() { return static_cast<uint32_t>(engine_()); }

   private:
    std::mt19937_64 engine_;
  };

  // What decides play: stage draws, the liquid's drops.
  static Stream& Gameplay() { return Streams().gameplay; }
  // What is only seen: particle effects, character animations, decorative motion.
  static Stream& Effects() { return Streams().effects; }
  // Sound variants.
  static Stream& Audio() { return Streams().audio; }

  static void Seed(uint64_t seed) {
    Streams().gameplay.Seed(StreamSeed(seed, 1));
    Streams().effects.Seed(StreamSeed(seed, 2));
    Streams().audio.Seed(StreamSeed(seed, 3));
  }

 private:
  struct All {
    Stream gameplay{StreamSeed(1, 1)};
    Stream effects{StreamSeed(1, 2)};
    Stream audio{StreamSeed(1, 3)};
  };
  static All& Streams() {
    static All all;
    return all;
  }
  // Distinct, well-mixed seeds for the streams of one seed (SplitMix64 of the seed and the stream's number).
  static uint64_t StreamSeed(uint64_t seed, uint64_t stream) {
    uint64_t z = seed + stream * 0x9E3779B97F4A7C15ull;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
};

}  // namespace sluice
