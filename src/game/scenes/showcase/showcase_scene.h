#pragma once

#include <string_view>

namespace Engine {
class Node;
class SceneManager;
}  // namespace Engine

namespace zib::scenes {

// A scene that puts every kind of view of the engine on screen at once: buttons of several
// looks, a row and a grid, rich text with sprites and a link, particle effects, looping tweens
// with different curves. It is how people check the look of the engine, by eye or from a
// screenshot.
class ShowcaseScene {
public:
    static constexpr std::string_view Name = "Showcase";

    static void Register(Engine::SceneManager& scenes);
    static void Build(Engine::Node& root);
};

}  // namespace zib::scenes
