#include "engine/device/haptics.h"

#include "platform/device/gamepad_rumble.h"

namespace Engine {

namespace {

bool enabled = true;
Haptics::Recording* recording = nullptr;

// Strength and length of each kind on a controller's motors.
void Rumble(HapticType type) {
    switch (type) {
        case HapticType::Selection:
            Platform::GamepadRumble::Rumble(0.15f, 0.25f, 20);
            break;
        case HapticType::LightImpact:
            Platform::GamepadRumble::Rumble(0.25f, 0.35f, 30);
            break;
        case HapticType::MediumImpact:
            Platform::GamepadRumble::Rumble(0.5f, 0.5f, 40);
            break;
        case HapticType::HeavyImpact:
            Platform::GamepadRumble::Rumble(1.0f, 0.8f, 60);
            break;
        case HapticType::Success:
            Platform::GamepadRumble::Rumble(0.3f, 0.7f, 90);
            break;
        case HapticType::Failure:
            Platform::GamepadRumble::Rumble(0.8f, 0.3f, 150);
            break;
    }
}

Haptics::Player& CurrentPlayer() {
    static Haptics::Player player = Rumble;
    return player;
}

}  // namespace

std::string_view HapticName(HapticType type) {
    switch (type) {
        case HapticType::Selection:
            return "selection";
        case HapticType::Success:
            return "success";
        case HapticType::Failure:
            return "failure";
        case HapticType::LightImpact:
            return "light impact";
        case HapticType::MediumImpact:
            return "medium impact";
        case HapticType::HeavyImpact:
            return "heavy impact";
    }
    return "unknown";
}

void Haptics::Play(HapticType type) {
    if (!enabled) {
        return;
    }
    if (recording != nullptr) {
        recording->_played.push_back(type);
    }
    CurrentPlayer()(type);
}

bool Haptics::IsEnabled() {
    return enabled;
}

void Haptics::SetEnabled(bool on) {
    enabled = on;
}

Haptics::Player Haptics::SetPlayer(Player player) {
    Player previous = std::move(CurrentPlayer());
    CurrentPlayer() = player ? std::move(player) : Player(Rumble);
    return previous;
}

Haptics::Recording::Recording() : _outer(recording) {
    recording = this;
}

Haptics::Recording::~Recording() {
    recording = _outer;
}

}  // namespace Engine
