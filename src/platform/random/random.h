#pragma once

#include <cstdint>
#include <random>

namespace Platform {

// The game's pseudo-random numbers. Two kinds, as the game rules use them: one shared
// generator for the whole run, and fresh generators seeded from the clock for each shuffle.
// Tests call Seed, after which both kinds are reproducible: the shared generator restarts from
// the seed and each new "clock-seeded" generator takes the next seed of a fixed sequence.
// Main thread only.
class Random {
public:
    using Generator = std::mt19937;

    static Generator& Shared();
    // Uniform integer in [0, count) from the shared generator; count must be positive.
    static int SharedIndex(int count);
    // A new generator seeded from the clock (or from the test sequence after Seed).
    static Generator NewClockSeeded();
    // Uniform integer in [0, count) from the given generator; count must be positive.
    static int Index(Generator& generator, int count);

    static void Seed(std::uint64_t seed);
    // Back to clock seeds (tests that seeded restore this).
    static void Unseed();
};

}  // namespace Platform
