#pragma once

namespace Platform {

// Rumble on the first game controller SDL knows of, the desktop's stand-in for a phone's
// vibration. Does nothing when SDL's game-controller subsystem is not running or no
// controller is plugged in.
class GamepadRumble {
public:
    // Strengths in [0, 1] for the low- and high-frequency motors.
    static void Rumble(float low, float high, int milliseconds);
};

}  // namespace Platform
