#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/assets/picture_cache.h"
#include "engine/backends/offscreen/offscreen_backend.h"
#include "engine/core/engine_loop.h"
#include "engine/core/node.h"
#include "engine/draw/draw_pass.h"
#include "engine/text/default_font.h"
#include "engine/text/glyph_atlas.h"
#include "engine/ui/text.h"
#include "game/model/game_engine.h"
#include "game/scenes/bonus_level/bonus_level_scene.h"
#include "game/screens/digit/bonus_look.h"
#include "game/support/constants.h"
#include "game/support/progress.h"
#include "library/localize/localizer.h"
#include "library/storage/pref_storage.h"
#include "services/remote_config.h"
#include "support/log_capture.h"
#include "support/shipped_texts.h"
#include "support/temp_data_dir.h"
#include "support/test_input.h"

namespace BonusScreenTests {
namespace {

using zib::screens::BonusLook;

struct Look {
    const char* language;
    int width;
    int height;
};

// The bonus level scene drawn offscreen at each step a player goes through, in both languages
// and at a small and a large phone size. The pictures land in FACTILE_SCREENSHOT_DIR when it
// is set (for people to look at), else in the test's own folder; the test checks the pixels a
// player relies on: the keypad drawn, the "more" and "less" badges told apart.
class BonusScreenshotsTest : public ::testing::TestWithParam<Look> {
protected:
    void SetUp() override {
        TestSupport::UseShippedTexts(GetParam().language);
        auto defaults = zib::appendix::Constants::DefaultsRemoteConfig();
        defaults["time_bonus_level"] = 6;
        Vantrel::Services::RemoteConfig::SetDefaultsRemoteConfig(defaults);
        Corvix::Storage::PrefStorage::SetInt(zib::appendix::Constants::GAMES_COUNT, 1);
        engine.Setup(GetParam().language);
        engine.SelectPack(engine.Packs().front());
        const char* dir = std::getenv("FACTILE_SCREENSHOT_DIR");
        out = dir != nullptr ? std::filesystem::path(dir) : data.Path();
        zib::scenes::BonusLevelScene::Build(loop.Root());
        loop.Step();
    }
    void TearDown() override { TestSupport::ForgetShippedTexts(); }

    // Draws the frame reached and writes it as bonus-<step>-<language>-<size>.png.
    void Shoot(const std::string& step) {
        pass.Draw(loop.Root());
        const Look& look = GetParam();
        const std::filesystem::path file =
            out / ("bonus-" + step + "-" + look.language + "-" + std::to_string(look.width) + "x" +
                   std::to_string(look.height) + ".png");
        ASSERT_TRUE(backend.SaveScreenshot(file)) << file;
    }
    Engine::Node& Find(const char* name) { return *loop.Root().FindInDescendants(name); }
    Engine::Node& BubbleIcon() { return *Find("Bubble feedback").Find("Icon"); }
    std::string BubbleText() {
        return Find("Bubble feedback").Find("Label")->GetComponent<Engine::Text>()->Value();
    }
    void TapNumber(const std::string& digits) {
        for (const char d : digits) {
            input.Tap(Find(("Key " + std::string(1, d)).c_str()));
        }
    }
    // The colour drawn at a point of a node, given in the node's own fractions (0 to 1).
    Engine::Color PixelOf(Engine::Node& node, float fx, float fy) {
        const auto corners = node.Transform().GetWorldCorners();
        const float x = corners[0].x + (corners[2].x - corners[0].x) * fx;
        const float y = corners[0].y + (corners[2].y - corners[0].y) * fy;
        const Look& look = GetParam();
        return backend.PixelAt(static_cast<int>(x * look.width / 1080.0f),
                               static_cast<int>((1920.0f - y) * look.height / 1920.0f));
    }

    // White pixels over the middle of a node between two heights (fractions from its bottom).
    int WhitePixels(Engine::Node& node, float from, float to) {
        int count = 0;
        for (float fy = from; fy < to; fy += 0.02f) {
            for (float fx = 0.2f; fx < 0.8f; fx += 0.02f) {
                const Engine::Color c = PixelOf(node, fx, fy);
                count += c.r > 0.9f && c.g > 0.9f && c.b > 0.9f ? 1 : 0;
            }
        }
        return count;
    }

    TestSupport::LogCapture log;
    TestSupport::TempDataDir data;
    std::filesystem::path out;
    zib::models::GameEngine& engine = zib::models::GameEngine::Instance();
    Engine::EngineLoop loop;
    TestSupport::TestInput input{loop};
    Engine::OffscreenBackend backend{GetParam().width, GetParam().height};
    Engine::GlyphAtlas glyphs{backend.GetRenderer(), Engine::DefaultFontMetrics()};
    Engine::PictureCache pictures{backend.GetRenderer()};
    Engine::DrawPass pass{backend.GetRenderer(), &glyphs, &pictures};
};

void ExpectNear(Engine::Color actual, Engine::Color expected, const char* what) {
    EXPECT_NEAR(actual.r, expected.r, 0.06f) << what;
    EXPECT_NEAR(actual.g, expected.g, 0.06f) << what;
    EXPECT_NEAR(actual.b, expected.b, 0.06f) << what;
}

TEST_P(BonusScreenshotsTest, EveryStepOfALostAndAWonBonusLevel) {
    loop.RunFor(0.4);
    Shoot("countdown");
    loop.RunFor(4.3);
    TapNumber("42");
    Shoot("typing");
    ExpectNear(PixelOf(Find("Key 5"), 0.1f, 0.5f), BonusLook::Card, "a key");

    const int answer = engine.GetIntAnswer();
    input.Tap(Find("Delete"));
    input.Tap(Find("Delete"));
    TapNumber(std::to_string(answer + 1));
    input.Tap(Find("Validate button"));
    loop.RunFor(0.45);
    Shoot("less");
    // "Less" is a red square badge with its arrow pointing down: the white arrow is wider
    // just below the middle (its head) than just above (its shaft), and the corner is red.
    const Engine::Color red = Engine::Color::FromRgba8(228, 87, 76);
    EXPECT_GT(WhitePixels(BubbleIcon(), 0.35f, 0.45f), WhitePixels(BubbleIcon(), 0.55f, 0.65f));
    ExpectNear(PixelOf(BubbleIcon(), 0.14f, 0.14f), red, "square");
    loop.RunFor(0.6);
    if (answer > 0) {
        TapNumber(std::to_string(answer - 1));
        input.Tap(Find("Validate button"));
        loop.RunFor(0.45);
        Shoot("more");
        // "More" is a teal disc with its arrow pointing up: wider just above the middle, and
        // no corner.
        const Engine::Color teal = Engine::Color::FromRgba8(46, 154, 142);
        EXPECT_GT(WhitePixels(BubbleIcon(), 0.55f, 0.65f), WhitePixels(BubbleIcon(), 0.35f, 0.45f));
        ExpectNear(PixelOf(BubbleIcon(), 0.1f, 0.5f), teal, "teal");
        ExpectNear(PixelOf(BubbleIcon(), 0.14f, 0.14f), BonusLook::Card, "round");
    }
    // The time-over bubble in the middle of its pulse.
    const std::string timeOver = Corvix::Localize::Localizer::Localize("bonus.feedback.end");
    for (int frame = 0; frame < 600 && BubbleText() != timeOver; ++frame) {
        loop.Step();
    }
    ASSERT_EQ(BubbleText(), timeOver);
    loop.RunFor(0.6);
    Shoot("time-over");
    loop.RunFor(2.0);
    Shoot("lost-panel");
    input.Tap(Find("Retry button"));
    loop.RunFor(0.5);

    // The scene starts the same level again; found this time.
    loop.RunFor(4.6);
    TapNumber(std::to_string(answer));
    input.Tap(Find("Validate button"));
    loop.RunFor(1.3);
    Shoot("success");
    EXPECT_TRUE(log.Errors().empty());
    EXPECT_TRUE(log.Warnings().empty()) << log.Warnings().front();
}

INSTANTIATE_TEST_SUITE_P(Looks, BonusScreenshotsTest,
                         ::testing::Values(Look{"English", 360, 640}, Look{"French", 360, 640},
                                           Look{"English", 1080, 1920}, Look{"French", 1080, 1920}),
                         [](const ::testing::TestParamInfo<Look>& info) {
                             return std::string(info.param.language) +
                                    std::to_string(info.param.width);
                         });

}  // namespace
}  // namespace BonusScreenTests
