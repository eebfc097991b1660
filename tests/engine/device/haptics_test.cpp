#include <vector>

#include <gtest/gtest.h>

#include "engine/device/haptics.h"

namespace {

using Engine::Haptics;
using Engine::HapticType;

struct HapticsTest : ::testing::Test {
    std::vector<HapticType> rumbled;
    Haptics::Player previous;

    void SetUp() override {
        previous = Haptics::SetPlayer([this](HapticType t) { rumbled.push_back(t); });
    }
    void TearDown() override {
        Haptics::SetEnabled(true);
        Haptics::SetPlayer(previous);
    }
};

TEST_F(HapticsTest, RecordsAndPlaysEveryKindInOrder) {
    Haptics::Recording recording;
    Haptics::Selection();
    Haptics::Success();
    Haptics::Failure();
    Haptics::LightImpact();
    Haptics::MediumImpact();
    Haptics::HeavyImpact();
    const std::vector<HapticType> all{HapticType::Selection,    HapticType::Success,
                                      HapticType::Failure,      HapticType::LightImpact,
                                      HapticType::MediumImpact, HapticType::HeavyImpact};
    EXPECT_EQ(recording.Played(), all);
    EXPECT_EQ(rumbled, all);
    EXPECT_EQ(Engine::HapticName(HapticType::MediumImpact), "medium impact");
}

TEST_F(HapticsTest, SwitchedOffPlaysAndRecordsNothing) {
    Haptics::Recording recording;
    Haptics::SetEnabled(false);
    EXPECT_FALSE(Haptics::IsEnabled());
    Haptics::Selection();
    Haptics::HeavyImpact();
    EXPECT_TRUE(recording.Played().empty());
    EXPECT_TRUE(rumbled.empty());
    Haptics::SetEnabled(true);
    Haptics::Success();
    EXPECT_EQ(recording.Played(), std::vector<HapticType>{HapticType::Success});
}

TEST_F(HapticsTest, InnerRecordingHidesTheOuterOneWhileItLives) {
    Haptics::Recording outer;
    Haptics::Selection();
    {
        Haptics::Recording inner;
        Haptics::Failure();
        EXPECT_EQ(inner.Played(), std::vector<HapticType>{HapticType::Failure});
    }
    Haptics::Success();
    EXPECT_EQ(outer.Played(),
              (std::vector<HapticType>{HapticType::Selection, HapticType::Success}));
}

}  // namespace
