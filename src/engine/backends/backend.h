#pragma once

#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/renderer.h"

namespace Engine {

// What a backend hands the input system: pointer positions already in canvas units.
enum class BackendEventType {
    PointerDown,
    PointerMove,
    PointerUp,
    KeyDown,
    KeyUp,
    TextInput,
    Quit
};

// Keys the game reacts to; Back is the device's back key (Escape on desktop).
enum class Key { Unknown, Back, Return, Backspace };

struct BackendEvent {
    BackendEventType type = BackendEventType::PointerMove;
    Vec2 position;      // canvas units, pointer events only
    int pointerId = 0;  // 0 for the mouse, the finger index for touches
    Key key = Key::Unknown;
    std::string text;  // UTF-8, TextInput only
};

// What every backend provides: a renderer, the input events of the last frame, and a place
// to show the frame. The headless backend is the null implementation.
class Backend {
public:
    virtual ~Backend() = default;

    virtual Renderer& GetRenderer() = 0;
    // Events since the last call, oldest first.
    virtual std::vector<BackendEvent> PollEvents() = 0;
    // Shows the frame that EndFrame finished (a window swaps; the others do nothing).
    virtual void Present() = 0;
};

}  // namespace Engine
