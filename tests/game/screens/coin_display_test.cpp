#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/engine_loop.h"
#include "engine/core/node.h"
#include "engine/device/haptics.h"
#include "engine/particles/particle_system.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/screens/coins/coin_animator.h"
#include "game/screens/coins/currency_counter.h"
#include "game/screens/coins/icon_coin_button.h"
#include "game/screens/style/palette.h"

namespace {

using namespace zib::screens;
using Engine::HapticType;

// 0.35 s of counting is 21 frames of 1/60 s.
constexpr int CountFrames = 21;

class CoinDisplayTest : public ::testing::Test {
protected:
    Engine::EngineLoop loop;
    CurrencyCounter& counter = CurrencyCounter::Create(loop.Root(), "Coins", {300, 100});
};

TEST_F(CoinDisplayTest, CounterCountsToTheNewBalanceAndFloatsTheChange) {
    struct Case {
        const char* name;
        int from;
        int to;
        const char* delta;
        std::size_t ticks;  // selection haptics: one per number shown while counting up
    };
    const Case cases[] = {
        {"reward", 100, 110, "+10", 10},
        {"price", 110, 60, "-50", 0},
        {"same balance", 60, 60, "0", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        counter.Refresh(c.from, false, 0.0f);
        EXPECT_EQ(counter.label->Value(), std::to_string(c.from));
        Engine::Haptics::Recording haptics;
        counter.Refresh(c.to, true, 0.0f);
        EXPECT_EQ(counter.animatedLabel->Value(), c.delta);
        loop.RunFrames(CountFrames - 1);
        if (c.from != c.to) {
            EXPECT_NE(counter.label->Value(), std::to_string(c.to)) << "still counting";
        }
        loop.Step();
        EXPECT_EQ(counter.label->Value(), std::to_string(c.to));
        EXPECT_EQ(haptics.Played().size(), c.ticks);
        EXPECT_TRUE(std::all_of(haptics.Played().begin(), haptics.Played().end(),
                                [](HapticType t) { return t == HapticType::Selection; }));
        // The change fades in over 0.2 s while it rises 20 units in 0.4 s, then fades out,
        // its dark pill with it, so that it reads on white cards as on dark scenery.
        const Engine::Image& pill = *counter.animatedBackdrop;
        EXPECT_FLOAT_EQ(counter.animatedLabel->GetColor().a, 1.0f);
        EXPECT_FLOAT_EQ(pill.GetColor().a, CurrencyCounter::DeltaBackdropOpacity);
        EXPECT_LT(pill.GetColor().r, 0.5f) << "a white change needs a dark pill";
        loop.RunFrames(3);
        EXPECT_FLOAT_EQ(counter.animatedLabel->Transform().AnchoredPosition().y, -40.0f);
        EXPECT_FLOAT_EQ(pill.Transform().AnchoredPosition().y, -40.0f);
        loop.RunFrames(12);
        EXPECT_FLOAT_EQ(counter.animatedLabel->GetColor().a, 0.0f);
        EXPECT_FLOAT_EQ(pill.GetColor().a, 0.0f);
    }
}

TEST_F(CoinDisplayTest, SecondRefreshStartsFromTheLastCountGiven) {
    counter.Refresh(100, false, 0.0f);
    counter.Refresh(200, true, 0.0f);
    loop.RunFrames(5);
    ASSERT_NE(counter.label->Value(), "100");
    counter.Refresh(150, true, 0.0f);
    // Counting down from 200, the count stored last, not from the number on screen.
    EXPECT_EQ(counter.animatedLabel->Value(), "-50");
    loop.Step();
    EXPECT_EQ(counter.label->Value(), "197");
    loop.RunFrames(CountFrames);
    EXPECT_EQ(counter.label->Value(), "150");
}

TEST_F(CoinDisplayTest, ChangePillFitsItsTextAndStartsOverWithASecondChange) {
    const Engine::Image& pill = *counter.animatedBackdrop;
    const float fontSize = counter.animatedLabel->FontSize();
    counter.Refresh(100, false, 0.0f);
    counter.Refresh(105, true, 0.0f);
    loop.RunFrames(6);
    const Engine::Vec2 small = pill.Transform().Size();
    EXPECT_GT(small.y, fontSize) << "the pill holds the glyphs' height";
    EXPECT_GT(small.x, small.y) << "\"+5\" sits in a pill, wider than tall";

    // A second change while the first floats: the pill starts over with it, and the first
    // one's fade-out (due 0.4 s after it began) no longer touches it.
    counter.Refresh(1105, true, 0.0f);
    EXPECT_FLOAT_EQ(pill.Transform().AnchoredPosition().y, CurrencyCounter::DeltaStartY);
    loop.RunFrames(6);
    EXPECT_GT(pill.Transform().Size().x, small.x + fontSize) << "\"+1000\" is wider";
    loop.RunFrames(16);
    EXPECT_FLOAT_EQ(pill.GetColor().a, CurrencyCounter::DeltaBackdropOpacity);
    EXPECT_FLOAT_EQ(counter.animatedLabel->GetColor().a, 1.0f);
    loop.RunFrames(30);
    EXPECT_FLOAT_EQ(pill.GetColor().a, 0.0f);
}

TEST_F(CoinDisplayTest, BurstOfExactlyTheRewardLandsOnTheCounterThenCompletesOnce) {
    Engine::Node& field = loop.Root().AddChild("Field");
    field.Transform().SetAnchoredPosition({540, 700});
    CoinAnimator& burst = CoinAnimator::Create(field, "Burst");
    burst.coins->SetSeed(7);
    const Engine::Vec3 target = counter.GetCurrencyReceiverPosition();
    const Engine::Vec3 origin = burst.coins->Transform().WorldPosition();

    Engine::Haptics::Recording haptics;
    int completions = 0;
    burst.Explode(target, 25, [&] { ++completions; });
    EXPECT_EQ(haptics.Played(), std::vector{HapticType::HeavyImpact});
    loop.Step();
    EXPECT_EQ(burst.coins->ParticleCount(), 25);

    // Just before the longest-lived coin ends, every coin left is close to the counter.
    const float longest = burst.coins->Settings().startLifetime.max;
    loop.RunFor(longest - 0.05);
    std::vector<Engine::Particle> live;
    const int alive = burst.coins->GetParticles(live);
    for (int i = 0; i < alive; ++i) {
        const Engine::Particle& coin = live[static_cast<std::size_t>(i)];
        const float dx = origin.x + coin.position.x - target.x;
        const float dy = origin.y + coin.position.y - target.y;
        EXPECT_LT(std::hypot(dx, dy), 60.0f) << "coin " << i;
    }
    EXPECT_EQ(completions, 0);
    loop.RunFor(0.2);
    EXPECT_EQ(burst.coins->ParticleCount(), 0);
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(burst.IsFlying());
    loop.RunFor(0.5);
    EXPECT_EQ(completions, 1);
}

TEST_F(CoinDisplayTest, CoinButtonGreysOutAndStopsTakingTapsWhenDisabled) {
    IconCoinButton& button =
        IconCoinButton::Create(loop.Root(), "Joker", {360, 120}, Palette::Teal, Palette::Stone);
    button.SetText("50", true);
    EXPECT_TRUE(button.coin->GetNode().IsActiveSelf());
    button.SetText("Free", false);
    EXPECT_FALSE(button.coin->GetNode().IsActiveSelf());

    button.ToggleEnable(false);
    EXPECT_FALSE(button.GetButton().Interactable());
    EXPECT_EQ(button.buttonBackground->GetColor(), Palette::Stone);
    EXPECT_EQ(button.coin->GetColor(), IconCoinButton::WHITE_50);
    button.ToggleEnable(true);
    EXPECT_TRUE(button.GetButton().Interactable());
    EXPECT_EQ(button.coin->GetColor(), IconCoinButton::WHITE_100);
}

}  // namespace
