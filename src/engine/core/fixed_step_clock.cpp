#include "engine/core/fixed_step_clock.h"

#include <cmath>
#include <stdexcept>

namespace Engine {

FixedStepClock::FixedStepClock(double step) : _step(step) {
    if (!(step > 0.0)) {
        throw std::invalid_argument("FixedStepClock needs a step above 0 seconds, such as 1/60.");
    }
}

float FixedStepClock::Tick() {
    ++_frames;
    return static_cast<float>(_step);
}

std::uint64_t FixedStepClock::FramesFor(double seconds) const {
    if (seconds <= 0.0) {
        return 0;
    }
    return static_cast<std::uint64_t>(std::llround(seconds / _step));
}

}  // namespace Engine
