#pragma once

#include <functional>
#include <string_view>
#include <vector>

namespace Engine {

enum class HapticType { Selection, Success, Failure, LightImpact, MediumImpact, HeavyImpact };

std::string_view HapticName(HapticType type);

// Short vibrations that confirm what the player did. Switchable (the settings switch); when
// switched off nothing plays and nothing is recorded. On the desktop they rumble the first
// game controller, if any. Main thread only.
class Haptics {
public:
    using Player = std::function<void(HapticType)>;

    static void Selection() { Play(HapticType::Selection); }
    static void Success() { Play(HapticType::Success); }
    static void Failure() { Play(HapticType::Failure); }
    static void LightImpact() { Play(HapticType::LightImpact); }
    static void MediumImpact() { Play(HapticType::MediumImpact); }
    static void HeavyImpact() { Play(HapticType::HeavyImpact); }
    static void Play(HapticType type);

    static bool IsEnabled();
    static void SetEnabled(bool enabled);

    // Replaces what makes the vibration (the controller rumble by default); returns the one
    // before. An empty player goes back to the default.
    static Player SetPlayer(Player player);

    // Collects every haptic played while it lives, for tests. Recordings nest.
    class Recording {
    public:
        Recording();
        ~Recording();
        Recording(const Recording&) = delete;
        Recording& operator=(const Recording&) = delete;

        const std::vector<HapticType>& Played() const { return _played; }
        void Clear() { _played.clear(); }

    private:
        friend class Haptics;
        std::vector<HapticType> _played;
        Recording* _outer;  // not owned; the recording this one hides
    };
};

}  // namespace Engine
