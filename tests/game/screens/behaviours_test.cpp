#include <cmath>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/backends/offscreen/offscreen_backend.h"
#include "engine/core/engine_loop.h"
#include "engine/core/node.h"
#include "engine/device/haptics.h"
#include "engine/draw/draw_pass.h"
#include "engine/ui/image.h"
#include "game/model/pack.h"
#include "game/screens/behaviours/progress_bar.h"
#include "game/screens/behaviours/scenery.h"
#include "game/screens/behaviours/scenery_style_collection.h"
#include "game/screens/behaviours/sky.h"
#include "game/screens/behaviours/switch_toggle.h"
#include "game/screens/style/palette.h"
#include "game/support/progress.h"
#include "platform/assets/asset_store.h"
#include "platform/prefs/preference_store.h"
#include "support/temp_data_dir.h"
#include "support/test_input.h"

namespace {

using namespace zib::screens;
using Engine::Color;

// Colours reached through a tween may differ from the target in the last bit.
void ExpectColor(Color actual, Color expected) {
    EXPECT_NEAR(actual.r, expected.r, 1e-5f);
    EXPECT_NEAR(actual.g, expected.g, 1e-5f);
    EXPECT_NEAR(actual.b, expected.b, 1e-5f);
    EXPECT_NEAR(actual.a, expected.a, 1e-5f);
}

class BehavioursTest : public ::testing::Test {
protected:
    void SetUp() override { Platform::PreferenceStore::ResetDefault(); }
    void TearDown() override { Platform::PreferenceStore::ResetDefault(); }

    // A sky of that look filling the canvas, drawn offscreen at 540 x 960.
    std::unique_ptr<Engine::OffscreenBackend> DrawnSky(SkyLook look) {
        Sky& node = loop.Root().Add<Sky>("Sky");
        node.Transform().Stretch();
        node.SetLook(std::move(look));
        auto backend = std::make_unique<Engine::OffscreenBackend>(540, 960);
        Engine::DrawPass pass(backend->GetRenderer(), nullptr, nullptr);
        pass.Draw(loop.Root());
        return backend;
    }

    TestSupport::TempDataDir dataDir;
    Engine::EngineLoop loop;
    TestSupport::TestInput input{loop};
};

TEST_F(BehavioursTest, SwitchTogglesOnATapAndAlwaysReportsItsState) {
    SwitchToggle& toggle =
        SwitchToggle::Create(loop.Root(), "Switch", {160, 90}, Palette::Teal, Palette::Stone);
    std::vector<bool> reported;
    toggle.OnSwitchChanged.Add([&](bool on) { reported.push_back(on); });
    Engine::RectTransform& knob = toggle.toggle->Transform();

    toggle.Refresh(false, false, 0.2f);
    EXPECT_FLOAT_EQ(knob.AnchoredPosition().x, 2.0f);
    EXPECT_EQ(toggle.background->GetColor(), Palette::Stone);

    // Released on the switch: on, the knob sliding to the right end over 0.2 s (12 frames).
    input.Tap(toggle.GetNode());
    EXPECT_TRUE(toggle.IsOn());
    loop.RunFrames(11);
    EXPECT_LT(knob.AnchoredPosition().x, 160.0f - 86.0f - 2.0f);
    loop.Step();
    EXPECT_FLOAT_EQ(knob.AnchoredPosition().x, 160.0f - 86.0f - 2.0f);
    ExpectColor(toggle.background->GetColor(), Palette::Teal);

    // The same state again still reports it.
    toggle.Refresh(true, false, 0.2f);
    EXPECT_EQ(reported, (std::vector<bool>{false, true, true}));
}

TEST_F(BehavioursTest, ProgressBarFillsBetweenItsFixedWidthAndItsInnerWidth) {
    ProgressBar& bar =
        ProgressBar::Create(loop.Root(), "Bar", {600, 40}, Palette::Track, Palette::Orange);
    // Inner width 600 - 2 x 5 = 590; progress 0 keeps the fixed 16.
    struct Case {
        float progress;
        float width;
    };
    for (const Case c : {Case{0.0f, 16.0f}, Case{0.5f, 303.0f}, Case{1.0f, 590.0f},
                         Case{1.7f, 590.0f}, Case{-0.3f, 16.0f}}) {
        bar.SetProgress(c.progress, false, 0.0f);
        EXPECT_FLOAT_EQ(bar.content->Transform().Size().x, c.width) << c.progress;
    }

    // Animated from 0 to 1 over 0.5 s (30 frames): on its way halfway through, there at the end.
    bar.SetProgress(0.0f, false, 0.0f);
    bar.SetProgress(1.0f, true, 0.5f);
    EXPECT_FLOAT_EQ(bar.Progress(), 1.0f);
    loop.RunFrames(15);
    EXPECT_FLOAT_EQ(bar.content->Transform().Size().x, 16.0f + 574.0f * 0.5f);
    loop.RunFrames(15);
    EXPECT_FLOAT_EQ(bar.content->Transform().Size().x, 590.0f);
}

TEST_F(BehavioursTest, SceneryFollowsTheLevelAndShowsTheBonusStyleOnBonusLevels) {
    const auto style = [](const char* front, std::uint8_t shade) {
        return SceneryStyle{
            front, SkyLook{Color::FromRgba8(shade, shade, shade), Color::White(), {}, {}, {}}};
    };
    SceneryStyleCollection three;
    three.styles = {style("UI/f0", 0), style("UI/f1", 1), style("UI/f2", 2)};
    three.bonusStyle = style("UI/fb", 9);
    EXPECT_EQ(three.GetStyle(7), &three.styles[1]);
    EXPECT_EQ(three.GetStyle(-1), nullptr);
    EXPECT_EQ(SceneryStyleCollection{}.GetStyle(0), nullptr);
    EXPECT_GE(SceneryStyleCollection::Default().styles.size(), 6u);

    Scenery& scenery = Scenery::Create(loop.Root(), "Scenery");
    scenery.styles = &three;
    zib::models::Pack pack;
    pack.id = "pack_animals";
    pack.levels.resize(20);
    pack.bonus_levels.resize(3);
    struct Case {
        int solved;              // word levels solved in the pack
        const char* foreground;  // the style shown
        std::uint8_t skyShade;
    };
    // After every fifth solved level the next one is a bonus level.
    for (const Case c :
         {Case{0, "UI/f0", 0}, Case{4, "UI/f1", 1}, Case{5, "UI/fb", 9}, Case{7, "UI/f1", 1}}) {
        zib::appendix::Progress::SetLevel(pack, c.solved);
        zib::appendix::Progress::SetBonusLevel(pack, c.solved / 5 - (c.solved == 5 ? 1 : 0));
        scenery.Refresh(&pack);
        EXPECT_EQ(scenery.foreground->Picture(), c.foreground) << c.solved;
        EXPECT_EQ(scenery.sky->Look().top, Color::FromRgba8(c.skyShade, c.skyShade, c.skyShade))
            << c.solved;
    }
    scenery.Refresh(nullptr);
    EXPECT_EQ(scenery.foreground->Picture(), "UI/f0");
    EXPECT_EQ(scenery.sky->Look().top, Color::FromRgba8(0, 0, 0));

    // A title drawn on the sky reads on it: light on these dark skies, dark on a light one.
    EXPECT_EQ(scenery.TitleInk(), zib::screens::Palette::Cream);
    scenery.Setup(style("UI/f0", 200));
    EXPECT_EQ(scenery.TitleInk(), zib::screens::Palette::Ink);
}

// The sky's gradient bands: every row once, top and bottom colours at the ends, each band a
// new shade, and shades moving steadily from one end to the other.
TEST_F(BehavioursTest, SkyBandsCoverEveryRowOnceFromTheTopColourToTheBottomColour) {
    const Color top = Color::FromRgba8(0x8f, 0xd3, 0xf4);
    const Color bottom = Color::FromRgba8(0xfd, 0xf6, 0xe3);
    for (const int rows : {1, 7, 960, 1920}) {
        const std::vector<Sky::Band> bands = Sky::Bands(top, bottom, rows);
        ASSERT_FALSE(bands.empty()) << rows;
        int next = 0;
        for (std::size_t i = 0; i < bands.size(); ++i) {
            EXPECT_EQ(bands[i].firstRow, next) << rows;
            EXPECT_GT(bands[i].rowCount, 0) << rows;
            next += bands[i].rowCount;
            if (i > 0) {
                EXPECT_NE(bands[i].color, bands[i - 1].color) << rows;
                // Red rises and blue falls along this gradient, never back.
                EXPECT_GE(bands[i].color.r, bands[i - 1].color.r) << rows;
                EXPECT_LE(bands[i].color.b, bands[i - 1].color.b) << rows;
            }
        }
        EXPECT_EQ(next, rows);
        if (rows >= 960) {
            EXPECT_EQ(bands.front().color, top);
            EXPECT_EQ(bands.back().color, bottom);
            // At most one band per step of the gradient: a few hundred fills, not a row each.
            EXPECT_LE(bands.size(), 256u);
        }
    }
    EXPECT_TRUE(Sky::Bands(top, bottom, 0).empty());
}

// Each piece of every sky is a picture of ours whose viewBox is the place it is drawn at, so
// its shapes land where the designer put them in the whole sky.
// Rays are wedges around their centre: lit where a wedge is, the bare sky between wedges, in
// the turning direction of the design space (y down) and out to the screen's edges.
TEST_F(BehavioursTest, SkyRaysLightTheirWedgesOutToTheEdgesAndLeaveTheSkyBetween) {
    const Color sky = Color::FromRgba8(100, 60, 160);
    // Four wedges of 45 degrees: 0 to 45, 90 to 135, 180 to 225 and 270 to 315.
    const auto backend = DrawnSky({sky, sky, {}, {}, {{{540, 760}, 1400, 4, 45, 0xffffff, 0.5f}}});

    struct Case {
        float degrees;   // from the right, turning downwards on the screen
        float distance;  // from the centre, in design units
        bool lit;
    };
    for (const Case c :
         {Case{22.5f, 300, true}, Case{67.5f, 300, false}, Case{112.5f, 300, true},
          Case{157.5f, 300, false}, Case{202.5f, 300, true}, Case{247.5f, 300, false},
          Case{292.5f, 300, true}, Case{337.5f, 300, false}, Case{22.5f, 580, true},
          Case{292.5f, 820, true}}) {
        const float angle = c.degrees * 3.14159265f / 180.0f;
        // Design units are two device pixels here, y down from the top in both.
        const int x = static_cast<int>((540.0f + c.distance * std::cos(angle)) / 2.0f);
        const int y = static_cast<int>((760.0f + c.distance * std::sin(angle)) / 2.0f);
        SCOPED_TRACE(testing::Message() << c.degrees << " degrees at " << x << "," << y);
        ASSERT_TRUE(x >= 0 && x < 540 && y >= 0 && y < 960);
        const Color seen = backend->PixelAt(x, y);
        // Half-opaque white over the sky: half way from the sky to white.
        const Color expected =
            c.lit ? Color{(sky.r + 1.0f) / 2.0f, (sky.g + 1.0f) / 2.0f, (sky.b + 1.0f) / 2.0f, 1.0f}
                  : sky;
        EXPECT_NEAR(seen.r, expected.r, 2.0f / 255.0f);
        EXPECT_NEAR(seen.g, expected.g, 2.0f / 255.0f);
        EXPECT_NEAR(seen.b, expected.b, 2.0f / 255.0f);
    }
}

// A ray's edge is smoothed: pixels whose centres lie on it take half the ray's colour, those a
// pixel inside all of it and those a pixel outside none.
TEST_F(BehavioursTest, SkyRayEdgesAreSmoothedOverOnePixel) {
    const Color sky = Color::FromRgba8(0, 0, 0);
    // One opaque white wedge whose first edge runs right from the centre along the centres of
    // pixel row 380 (design row 761 at two design units a pixel).
    const auto backend = DrawnSky({sky, sky, {}, {}, {{{540, 761}, 1400, 1, 45, 0xffffff, 1.0f}}});
    for (const int x : {350, 420, 500}) {
        SCOPED_TRACE(x);
        EXPECT_NEAR(backend->PixelAt(x, 379).r, 0.0f, 2.0f / 255.0f);
        EXPECT_NEAR(backend->PixelAt(x, 380).r, 0.5f, 3.0f / 255.0f);
        EXPECT_NEAR(backend->PixelAt(x, 381).r, 1.0f, 2.0f / 255.0f);
    }
}

TEST_F(BehavioursTest, SkyPiecesArePicturesPlacedByTheirOwnViewBox) {
    const SceneryStyleCollection& all = SceneryStyleCollection::Default();
    std::vector<SceneryStyle> styles = all.styles;
    styles.push_back(all.bonusStyle);
    for (const SceneryStyle& style : styles) {
        EXPECT_NO_THROW(Platform::AssetStore::PictureFile(style.foreground));
        for (const SkyPiece& piece : style.sky.pieces) {
            std::ifstream file(Platform::AssetStore::PictureFile(piece.picture));
            const std::string text((std::istreambuf_iterator<char>(file)),
                                   std::istreambuf_iterator<char>());
            std::smatch box;
            ASSERT_TRUE(std::regex_search(
                text, box, std::regex(R"re(viewBox="([-\d.]+) ([-\d.]+) ([-\d.]+) ([-\d.]+)")re")))
                << piece.picture;
            EXPECT_EQ(std::stof(box[1]), piece.place.x) << piece.picture;
            EXPECT_EQ(std::stof(box[2]), piece.place.y) << piece.picture;
            EXPECT_EQ(std::stof(box[3]), piece.place.width) << piece.picture;
            EXPECT_EQ(std::stof(box[4]), piece.place.height) << piece.picture;
        }
        if (!style.sky.dots.empty()) {
            EXPECT_NO_THROW(Platform::AssetStore::PictureFile("UI/Scenery/dot"));
        }
    }
}

}  // namespace
