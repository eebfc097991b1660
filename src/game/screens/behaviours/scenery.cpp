#include "game/screens/behaviours/scenery.h"

#include <stdexcept>

#include "engine/core/node.h"
#include "engine/ui/image.h"
#include "game/model/pack.h"
#include "game/screens/behaviours/scenery_style.h"
#include "game/screens/behaviours/scenery_style_collection.h"
#include "game/screens/behaviours/sky.h"
#include "game/screens/style/palette.h"
#include "game/support/progress.h"

namespace zib::screens {

using namespace Engine;

namespace {

// The landscape's share of the screen height, from the bottom edge.
constexpr float ForegroundHeightRatio = 0.36f;

// Below this brightness of the sky's top (0 black, 1 white) the title turns light.
constexpr float DarkSkyBrightness = 0.45f;

}  // namespace

void Scenery::Refresh(const models::Pack* pack) {
    if (styles == nullptr) {
        throw std::logic_error("Scenery on \"" + GetNode().Name() +
                               "\" has no styles; build it with Scenery::Create or set styles.");
    }
    if (pack != nullptr && appendix::Progress::IsBonusLevel(*pack)) {
        Setup(styles->bonusStyle);
        return;
    }
    const int index = pack != nullptr ? appendix::Progress::GetLevel(*pack) : 0;
    if (const SceneryStyle* style = styles->GetStyle(index)) {
        Setup(*style);
    }
}

void Scenery::Setup(const SceneryStyle& style) {
    _skyTop = style.sky.top;
    if (foreground != nullptr) {
        foreground->SetPicture(style.foreground);
    }
    if (sky != nullptr) {
        sky->SetLook(style.sky);
    }
}

Color Scenery::TitleInk() const {
    const float brightness = 0.2126f * _skyTop.r + 0.7152f * _skyTop.g + 0.0722f * _skyTop.b;
    return brightness < DarkSkyBrightness ? Palette::Cream : Palette::Ink;
}

Scenery& Scenery::Create(Node& parent, std::string name) {
    Node& node = parent.AddChild(std::move(name));
    node.Transform().Stretch();
    Sky& sky = node.Add<Sky>("Background");
    sky.Transform().Stretch();
    Image& land = node.Add<Image>("Foreground");
    land.Transform().SetAnchors({0.0f, 0.0f}, {1.0f, ForegroundHeightRatio});
    land.Transform().SetSizeDelta({0.0f, 0.0f});
    land.SetPointerTarget(false);
    Scenery& scenery = node.AddComponent<Scenery>();
    scenery.sky = &sky;
    scenery.foreground = &land;
    scenery.styles = &SceneryStyleCollection::Default();
    return scenery;
}

}  // namespace zib::screens
