#pragma once

#include <cstdint>

namespace Engine {

// Time that advances by the same step every frame, so tests and the autoplay tool can name
// the exact frame on which a timed effect happens. Time is frames times step, never a running
// float sum, so it does not drift over long runs.
class FixedStepClock {
public:
    static constexpr double DefaultStep = 1.0 / 60.0;  // seconds

    explicit FixedStepClock(double step = DefaultStep);

    // Advances one frame; returns the frame's duration in seconds.
    float Tick();
    double Now() const { return static_cast<double>(_frames) * _step; }  // seconds
    std::uint64_t Frames() const { return _frames; }
    double StepSeconds() const { return _step; }
    // How many frames cover `seconds`, rounded to the nearest frame.
    std::uint64_t FramesFor(double seconds) const;

private:
    double _step;  // seconds, above 0
    std::uint64_t _frames = 0;
};

}  // namespace Engine
