#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "engine/tween/ease.h"

namespace {

using Engine::Ease;
using Engine::Easing::Evaluate;

TEST(Ease, EveryCurveRunsFromZeroToOne) {
    for (int i = 0; i <= static_cast<int>(Ease::InOutBounce); ++i) {
        const auto ease = static_cast<Ease>(i);
        SCOPED_TRACE(std::string(Engine::Easing::Name(ease)));
        EXPECT_NEAR(Evaluate(ease, 0.0f), 0.0f, 1e-5);
        EXPECT_NEAR(Evaluate(ease, 1.0f), 1.0f, 1e-5);
    }
}

TEST(Ease, MatchesKnownValues) {
    struct Case {
        Ease ease;
        float t;
        float expected;
    };
    const Case cases[] = {
        {Ease::Linear, 0.3f, 0.3f},
        {Ease::InQuad, 0.5f, 0.25f},
        {Ease::OutQuad, 0.5f, 0.75f},
        {Ease::InOutQuad, 0.25f, 0.125f},
        {Ease::InCubic, 0.5f, 0.125f},
        {Ease::OutCubic, 0.5f, 0.875f},
        {Ease::InOutCubic, 0.75f, 0.9375f},
        {Ease::InQuart, 0.5f, 0.0625f},
        {Ease::OutQuint, 0.5f, 0.96875f},
        {Ease::InSine, 0.5f, 1.0f - std::cos(3.14159265f / 4.0f)},
        {Ease::OutSine, 0.5f, std::sin(3.14159265f / 4.0f)},
        {Ease::InOutSine, 0.5f, 0.5f},
        {Ease::InExpo, 0.5f, 0.03125f},
        {Ease::OutExpo, 0.5f, 0.96875f},
        {Ease::InCirc, 0.6f, 0.2f},
        {Ease::OutBounce, 0.5f, 0.765625f},
        {Ease::InBounce, 0.5f, 0.234375f},
        // Penner's in-back at one half: 0.25 * (2.70158 * 0.5 - 1.70158).
        {Ease::InBack, 0.5f, -0.0876975f},
        {Ease::OutBack, 0.5f, 1.0876975f},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(Evaluate(c.ease, c.t), c.expected, 1e-4) << Engine::Easing::Name(c.ease);
    }
}

TEST(Ease, BackOvershootGrowsWithItsParameter) {
    auto peak = [](float overshoot) {
        float best = 0.0f;
        for (int i = 0; i <= 1000; ++i) {
            best = std::max(best, Evaluate(Ease::OutBack, i / 1000.0f, overshoot));
        }
        return best;
    };
    EXPECT_NEAR(peak(1.0f), 1.1f, 0.01f) << "the classic curve goes about 10 % past the end";
    EXPECT_GT(peak(1.2f), peak(1.05f));
    EXPECT_GT(peak(1.05f), peak(1.0f));
    EXPECT_LT(Evaluate(Ease::InBack, 0.3f, 1.2f), Evaluate(Ease::InBack, 0.3f, 1.0f));
}

TEST(Ease, ElasticOscillatesAroundTheEnd) {
    bool above = false;
    bool below = false;
    for (int i = 50; i < 100; ++i) {
        const float v = Evaluate(Ease::OutElastic, i / 100.0f);
        above = above || v > 1.0f;
        below = below || v < 1.0f;
    }
    EXPECT_TRUE(above && below);
}

}  // namespace
