#pragma once

namespace Engine {

// The portrait canvas every view is laid out on; backends scale it to fit their window.
struct Canvas {
    static constexpr float Width = 1080.0f;   // canvas units
    static constexpr float Height = 1920.0f;  // canvas units
};

}  // namespace Engine
