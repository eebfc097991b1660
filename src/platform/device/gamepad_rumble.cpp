#include "platform/device/gamepad_rumble.h"

#include <algorithm>

#include <SDL.h>

namespace Platform {

namespace {

SDL_GameController* FirstController() {
    static SDL_GameController* controller = nullptr;
    if (controller != nullptr && SDL_GameControllerGetAttached(controller)) {
        return controller;
    }
    if (controller != nullptr) {
        SDL_GameControllerClose(controller);
        controller = nullptr;
    }
    for (int i = 0; i < SDL_NumJoysticks(); ++i) {
        if (SDL_IsGameController(i)) {
            controller = SDL_GameControllerOpen(i);
            if (controller != nullptr) {
                break;
            }
        }
    }
    return controller;
}

Uint16 Strength(float value) {
    return static_cast<Uint16>(std::clamp(value, 0.0f, 1.0f) * 0xFFFF);
}

}  // namespace

void GamepadRumble::Rumble(float low, float high, int milliseconds) {
    if (SDL_WasInit(SDL_INIT_GAMECONTROLLER) == 0) {
        return;
    }
    if (SDL_GameController* controller = FirstController()) {
        SDL_GameControllerRumble(controller, Strength(low), Strength(high),
                                 static_cast<Uint32>(std::max(0, milliseconds)));
    }
}

}  // namespace Platform
