#include "engine/tween/ease.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Engine::Easing {

namespace {

constexpr float Pi = std::numbers::pi_v<float>;

float OutBounce(float t) {
    constexpr float n = 7.5625f;
    constexpr float d = 2.75f;
    if (t < 1.0f / d) {
        return n * t * t;
    }
    if (t < 2.0f / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

float InElastic(float t) {
    if (t <= 0.0f || t >= 1.0f) {
        return t <= 0.0f ? 0.0f : 1.0f;
    }
    // Period 0.3 with the amplitude at 1, as in Penner's defaults.
    constexpr float period = 0.3f;
    constexpr float shift = period / 4.0f;
    const float u = t - 1.0f;
    return -std::pow(2.0f, 10.0f * u) * std::sin((u - shift) * (2.0f * Pi) / period);
}

float Power(float t, int power) {
    float result = 1.0f;
    for (int i = 0; i < power; ++i) {
        result *= t;
    }
    return result;
}

// In, out and in-out forms of a curve given by its "in" form.
template <typename In>
float Out(In in, float t) {
    return 1.0f - in(1.0f - t);
}
template <typename In>
float InOut(In in, float t) {
    return t < 0.5f ? in(2.0f * t) * 0.5f : 1.0f - in(2.0f - 2.0f * t) * 0.5f;
}

}  // namespace

float Evaluate(Ease ease, float t, float overshoot) {
    const auto power = [](int n) { return [n](float x) { return Power(x, n); }; };
    const auto sine = [](float x) { return 1.0f - std::cos(x * Pi / 2.0f); };
    const auto expo = [](float x) { return x <= 0.0f ? 0.0f : std::pow(2.0f, 10.0f * (x - 1.0f)); };
    const auto circ = [](float x) { return 1.0f - std::sqrt(std::max(0.0f, 1.0f - x * x)); };
    const float s = BackOvershoot * overshoot;
    const auto back = [s](float x) { return x * x * ((s + 1.0f) * x - s); };
    // Penner's in-out back widens the overshoot so each half overshoots as much as the
    // single curves do.
    const float s2 = s * 1.525f;
    const auto backInOut = [s2](float x) { return x * x * ((s2 + 1.0f) * x - s2); };
    const auto bounce = [](float x) { return 1.0f - OutBounce(1.0f - x); };

    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::InQuad:
            return power(2)(t);
        case Ease::OutQuad:
            return Out(power(2), t);
        case Ease::InOutQuad:
            return InOut(power(2), t);
        case Ease::InCubic:
            return power(3)(t);
        case Ease::OutCubic:
            return Out(power(3), t);
        case Ease::InOutCubic:
            return InOut(power(3), t);
        case Ease::InQuart:
            return power(4)(t);
        case Ease::OutQuart:
            return Out(power(4), t);
        case Ease::InOutQuart:
            return InOut(power(4), t);
        case Ease::InQuint:
            return power(5)(t);
        case Ease::OutQuint:
            return Out(power(5), t);
        case Ease::InOutQuint:
            return InOut(power(5), t);
        case Ease::InSine:
            return sine(t);
        case Ease::OutSine:
            return Out(sine, t);
        case Ease::InOutSine:
            return InOut(sine, t);
        case Ease::InExpo:
            return t >= 1.0f ? 1.0f : expo(t);
        case Ease::OutExpo:
            return t <= 0.0f ? 0.0f : Out(expo, t);
        case Ease::InOutExpo:
            return t <= 0.0f ? 0.0f : (t >= 1.0f ? 1.0f : InOut(expo, t));
        case Ease::InCirc:
            return circ(t);
        case Ease::OutCirc:
            return Out(circ, t);
        case Ease::InOutCirc:
            return InOut(circ, t);
        case Ease::InBack:
            return back(t);
        case Ease::OutBack:
            return Out(back, t);
        case Ease::InOutBack:
            return InOut(backInOut, t);
        case Ease::InElastic:
            return InElastic(t);
        case Ease::OutElastic:
            return Out(InElastic, t);
        case Ease::InOutElastic:
            return InOut(InElastic, t);
        case Ease::InBounce:
            return bounce(t);
        case Ease::OutBounce:
            return OutBounce(t);
        case Ease::InOutBounce:
            return InOut(bounce, t);
    }
    return t;
}

std::string_view Name(Ease ease) {
    static constexpr std::string_view names[] = {
        "Linear",     "InQuad",    "OutQuad",    "InOutQuad",    "InCubic",  "OutCubic",
        "InOutCubic", "InQuart",   "OutQuart",   "InOutQuart",   "InQuint",  "OutQuint",
        "InOutQuint", "InSine",    "OutSine",    "InOutSine",    "InExpo",   "OutExpo",
        "InOutExpo",  "InCirc",    "OutCirc",    "InOutCirc",    "InBack",   "OutBack",
        "InOutBack",  "InElastic", "OutElastic", "InOutElastic", "InBounce", "OutBounce",
        "InOutBounce"};
    return names[static_cast<int>(ease)];
}

}  // namespace Engine::Easing
