#pragma once

#include <string>

#include "engine/core/engine_loop.h"
#include "engine/input/input.h"

namespace TestSupport {

// Plays the player's fingers through the real input dispatch: each gesture pushes the events
// a backend would push and steps the loop, so handlers run in the input phase of a frame.
class TestInput {
public:
    explicit TestInput(Engine::EngineLoop& loop)
        : _loop(loop), _input(loop.Service<Engine::Input>()) {}

    void Press(Engine::Vec2 at, int pointer = 0) {
        _input.Push(Engine::InputEvent::PointerDown(at, pointer));
        _loop.Step();
    }
    void MoveTo(Engine::Vec2 at, int pointer = 0) {
        _input.Push(Engine::InputEvent::PointerMove(at, pointer));
        _loop.Step();
    }
    void Release(Engine::Vec2 at, int pointer = 0) {
        _input.Push(Engine::InputEvent::PointerUp(at, pointer));
        _loop.Step();
    }
    // Press and release at one canvas point, one frame apart.
    void Tap(Engine::Vec2 at) {
        Press(at);
        Release(at);
    }
    // Taps the centre of a node's rectangle, wherever it is on the canvas.
    void Tap(const Engine::Node& node) { Tap(Centre(node)); }
    // Presses at `from`, moves in `steps` equal moves (one per frame) to `to`, releases there.
    void Drag(Engine::Vec2 from, Engine::Vec2 to, int steps = 5) {
        Press(from);
        for (int i = 1; i <= steps; ++i) {
            const float t = static_cast<float>(i) / static_cast<float>(steps);
            MoveTo({from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t});
        }
        Release(to);
    }
    void PressKey(Engine::Key key) {
        _input.Push(Engine::InputEvent::KeyDown(key));
        _loop.Step();
    }
    void ReleaseKey(Engine::Key key) {
        _input.Push(Engine::InputEvent::KeyUp(key));
        _loop.Step();
    }
    void Type(std::string text) {
        _input.Push(Engine::InputEvent::Text(std::move(text)));
        _loop.Step();
    }

    static Engine::Vec2 Centre(const Engine::Node& node) {
        const auto corners = node.Transform().GetWorldCorners();
        return {(corners[0].x + corners[2].x) * 0.5f, (corners[0].y + corners[2].y) * 0.5f};
    }

private:
    Engine::EngineLoop& _loop;
    Engine::Input& _input;
};

}  // namespace TestSupport
