#include "engine/backends/frame_runner.h"

#include <algorithm>
#include <chrono>

#include "engine/core/engine_loop.h"
#include "engine/input/input.h"

namespace Engine {

std::uint64_t FrameRunner::Run(std::uint64_t maxFrames, bool realTime) {
    using Clock = std::chrono::steady_clock;
    Input& input = _loop.Service<Input>();
    std::uint64_t frames = 0;
    auto last = Clock::now();
    while (maxFrames == 0 || frames < maxFrames) {
        for (InputEvent& event : _backend.PollEvents()) {
            input.Push(std::move(event));
        }
        if (_backend.QuitRequested()) {
            break;
        }
        if (realTime) {
            const auto now = Clock::now();
            const float elapsed = std::chrono::duration<float>(now - last).count();
            last = now;
            _loop.Step(std::clamp(elapsed, 0.0f, 0.1f));
        } else {
            _loop.Step();
        }
        _backend.Present();
        ++frames;
    }
    return frames;
}

}  // namespace Engine
