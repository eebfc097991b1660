#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/engine_loop.h"
#include "engine/ui/button.h"
#include "engine/ui/carousel.h"
#include "engine/ui/carousel_cell.h"
#include "engine/ui/image.h"
#include "support/test_input.h"

namespace {

using Engine::Vec2;

struct CarouselTest : ::testing::Test {
    Engine::EngineLoop loop;
    TestSupport::TestInput fingers{loop};
    Engine::Carousel* carousel = nullptr;
    std::vector<Engine::CarouselCell*> cells;
    std::vector<int> selections;
    std::vector<float> positions;
    std::vector<Engine::Connection> connections;

    // A view 800 wide centred on the canvas, with one card per item, a quarter apart.
    void SetUp() override {
        carousel = &loop.Root().Add<Engine::Carousel>("packs");
        carousel->Transform().SetSize({800, 600});
        carousel->SetCellInterval(0.25f);
        for (int i = 0; i < 5; ++i) {
            Engine::Node& card = carousel->GetNode().AddChild("card " + std::to_string(i));
            card.Transform().SetSize({180, 500});
            cells.push_back(&card.AddComponent<Engine::CarouselCell>());
        }
        connections.push_back(
            carousel->OnSelectionChanged.Connect([this](int i) { selections.push_back(i); }));
        connections.push_back(
            carousel->OnPositionChanged.Connect([this](float p) { positions.push_back(p); }));
        loop.Step();
    }

    // Drags by `cards` card widths (200 units each) in `frames` moves, holds still for
    // `holdFrames`, then lets go and waits for the view to settle.
    void Drag(float cards, int frames, int holdFrames) {
        const Vec2 from{540, 960};
        const Vec2 to{540 - cards * 200.0f, 960};
        fingers.Press(from);
        for (int i = 1; i <= frames; ++i) {
            fingers.MoveTo({from.x + (to.x - from.x) * static_cast<float>(i) / frames, 960});
        }
        loop.RunFrames(static_cast<std::uint64_t>(holdFrames));
        fingers.Release(to);
        loop.RunFor(3.0);
    }
};

TEST_F(CarouselTest, PosesCellsByTheScrollPosition) {
    EXPECT_EQ(carousel->ItemCount(), 5);
    EXPECT_FLOAT_EQ(cells[0]->Position(), 0.5f);
    EXPECT_FLOAT_EQ(cells[2]->Position(), 1.0f);
    EXPECT_FLOAT_EQ(cells[2]->Transform().AnchoredPosition().x, 400.0f);

    carousel->JumpTo(2);
    EXPECT_FLOAT_EQ(cells[2]->Position(), 0.5f);
    EXPECT_FLOAT_EQ(cells[0]->Position(), 0.0f);
    EXPECT_FLOAT_EQ(cells[1]->Transform().AnchoredPosition().x, -200.0f);
    EXPECT_EQ(selections, std::vector<int>{2});
    EXPECT_EQ(positions, std::vector<float>{2.0f});
}

TEST_F(CarouselTest, ScrollToIndexFollowsItsCurveAndEndsOnTime) {
    carousel->ScrollTo(3, 0.35f, Engine::Ease::OutCubic);
    EXPECT_EQ(selections, std::vector<int>{3}) << "raised when the scroll starts";
    loop.RunFrames(20);
    EXPECT_LT(carousel->ScrollPosition(), 3.0f);
    EXPECT_GT(carousel->ScrollPosition(), 2.99f) << "an out-cubic curve is nearly there";
    loop.Step();
    EXPECT_EQ(carousel->ScrollPosition(), 3.0f);
    EXPECT_EQ(positions.size(), 21u);
    EXPECT_TRUE(std::is_sorted(positions.begin(), positions.end()));
    EXPECT_NEAR(positions[10], 3.0f * (1.0f - std::pow(1.0f - 11.0f / 21.0f, 3.0f)), 1e-4);
}

TEST_F(CarouselTest, DraggingSettlesOnTheNearestCard) {
    struct Case {
        const char* name;
        float cards;
        int frames, hold;
        int expected;
    };
    // Held still before release, a drag keeps no speed and settles on the nearest card.
    const Case cases[] = {
        {"less than half a card goes back", 0.4f, 4, 40, 0},
        {"more than half a card goes on", 0.6f, 4, 40, 1},
        {"backwards past the start stays on the first", -1.0f, 4, 40, 0},
        {"past the end stops on the last", 7.0f, 7, 40, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        carousel->JumpTo(0);
        selections.clear();
        Drag(c.cards, c.frames, c.hold);
        EXPECT_EQ(carousel->ScrollPosition(), static_cast<float>(c.expected));
        EXPECT_EQ(carousel->SelectedIndex(), c.expected);
        EXPECT_EQ(selections, c.expected == 0 ? std::vector<int>{} : std::vector<int>{c.expected});
    }
}

TEST_F(CarouselTest, FlingCoastsFurtherThanTheFingerWentAndSnaps) {
    Drag(1.2f, 3, 0);
    const float settled = carousel->ScrollPosition();
    EXPECT_GE(settled, 2.0f) << "the view kept its speed after the release";
    EXPECT_EQ(settled, std::round(settled));
    ASSERT_EQ(selections.size(), 1u);
    EXPECT_EQ(selections.back(), static_cast<int>(settled));
}

TEST_F(CarouselTest, TapOnACardButtonClicksButADragDoesNot) {
    Engine::Button& open = cells[0]->GetNode().AddComponent<Engine::Button>();
    cells[0]->GetNode().AddComponent<Engine::Image>();
    int clicks = 0;
    connections.push_back(open.OnClick.Connect([&] { ++clicks; }));
    fingers.Tap(Vec2{540, 960});
    EXPECT_EQ(clicks, 1);
    Drag(0.6f, 4, 40);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(carousel->SelectedIndex(), 1);
}

}  // namespace
