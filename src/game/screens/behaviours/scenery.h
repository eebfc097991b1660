#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace Engine {
class Image;
class Node;
}  // namespace Engine

namespace zib::models {
struct Pack;
}

namespace zib::screens {

class Sky;
struct SceneryStyle;
struct SceneryStyleCollection;

// The backdrop of a screen: a sky and a landscape that change with the level, so the player
// sees the world move on as they advance.
class Scenery : public Engine::Component {
public:
    Engine::Image* foreground = nullptr;             // not owned
    Sky* sky = nullptr;                              // not owned; behind the foreground
    const SceneryStyleCollection* styles = nullptr;  // not owned; at least one style

    // The bonus style when `pack`'s next level is a bonus level; otherwise the style of the
    // pack's level count (style 0 without a pack).
    void Refresh(const models::Pack* pack);
    void Setup(const SceneryStyle& style);

    // The colour for words drawn straight on the sky (a screen's title): dark ink on a light
    // sky, cream on a dark one such as the night, so the title reads on every backdrop.
    Engine::Color TitleInk() const;

    // The backdrop's template, filling `parent`, drawn behind what is added after it, with
    // the game's own styles.
    static Scenery& Create(Engine::Node& parent, std::string name);

private:
    Engine::Color _skyTop = Engine::Color::White();
};

}  // namespace zib::screens
