#pragma once

#include <cstdint>

#include "platform/random/random.h"

namespace TestSupport {

// Makes Platform::Random reproducible while it lives: the shared generator restarts from the
// seed and every clock-seeded generator takes the next seed of a fixed sequence. Clock seeds
// come back at the end, so one test's seed never leaks into the next.
class SeededRandom {
public:
    explicit SeededRandom(std::uint64_t seed = 12345) { Platform::Random::Seed(seed); }
    ~SeededRandom() { Platform::Random::Unseed(); }
    SeededRandom(const SeededRandom&) = delete;
    SeededRandom& operator=(const SeededRandom&) = delete;
};

}  // namespace TestSupport
