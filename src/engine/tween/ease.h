#pragma once

#include <string_view>

namespace Engine {

// Robert Penner's easing curves.
enum class Ease {
    Linear,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InSine,
    OutSine,
    InOutSine,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InBack,
    OutBack,
    InOutBack,
    InElastic,
    OutElastic,
    InOutElastic,
    InBounce,
    OutBounce,
    InOutBounce,
};

namespace Easing {

// The classic overshoot of the back curves (about 10 % past the end).
constexpr float BackOvershoot = 1.70158f;

// The eased progress at time t in [0, 1]: 0 at 0 and 1 at 1 for every curve; back and
// elastic curves leave [0, 1] in between. `overshoot` scales the back curves' overshoot: 1 is
// the classic curve, 1.2 a fifth more. Pure: the same inputs always give the same value.
float Evaluate(Ease ease, float t, float overshoot = 1.0f);

std::string_view Name(Ease ease);

}  // namespace Easing
}  // namespace Engine
