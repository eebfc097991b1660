#include <gtest/gtest.h>

#include <fstream>

#include "engine/assets/picture_cache.h"
#include "engine/backends/headless/headless_renderer.h"
#include "engine/core/engine_loop.h"
#include "engine/core/node.h"
#include "engine/draw/draw_pass.h"
#include "engine/text/default_font.h"
#include "engine/text/glyph_atlas.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "platform/assets/asset_store.h"
#include "support/log_capture.h"
#include "support/temp_data_dir.h"

namespace Engine {
namespace {

using Kind = HeadlessRenderer::CallKind;

// Pictures come from a temporary assets root holding one 40 x 20 SVG.
class DrawPassMediaTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::filesystem::create_directories(_dir.Path() / "UI");
        std::ofstream(_dir.Path() / "UI" / "wide.svg")
            << R"(<svg width="40" height="20" viewBox="0 0 40 20"><rect width="40" height="20" rx="6" fill="#e07a3a"/></svg>)";
        Platform::AssetStore::SetRoot(_dir.Path());
        _renderer.SetRecording(true);
    }
    void TearDown() override { Platform::AssetStore::SetRoot({}); }

    Image& PictureImage(const std::string& path, Vec2 size) {
        Image& image = _loop.Root().Add<Image>("Picture");
        image.SetPicture(path);
        image.Transform().SetSize(size);
        return image;
    }

    TestSupport::TempDataDir _dir;
    EngineLoop _loop;
    HeadlessRenderer _renderer;  // half a pixel per canvas unit
    PictureCache _pictures{_renderer};
    GlyphAtlas _glyphs{_renderer, DefaultFontMetrics()};
    DrawPass _pass{_renderer, &_glyphs, &_pictures};
};

TEST_F(DrawPassMediaTest, PicturesFillTheirRectangleOrKeepTheirShape) {
    Image& stretched = PictureImage("UI/wide", {200, 200});
    _pass.Draw(_loop.Root());
    ASSERT_EQ(_renderer.Calls().size(), 1u);
    EXPECT_EQ(_renderer.Calls()[0].kind, Kind::DrawTexture);
    EXPECT_EQ(_renderer.Calls()[0].bounds, (Rect{440, 860, 200, 200}));

    stretched.SetPreserveAspect(true);
    stretched.SetColor(Color{1, 1, 1, 0.5f});
    _pass.Draw(_loop.Root());
    ASSERT_EQ(_renderer.Calls().size(), 1u);
    EXPECT_EQ(_renderer.Calls()[0].bounds, (Rect{440, 910, 200, 100}));  // 2:1, centred
    EXPECT_FLOAT_EQ(_renderer.Calls()[0].color.a, 0.5f);
    // Rasterized at the drawn size in pixels (200 x 100 units at half a pixel each).
    const Engine::Picture* picture = _pictures.Get("UI/wide", 100, 50);
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(_renderer.Calls()[0].texture, picture->texture);
}

TEST_F(DrawPassMediaTest, AFramesNewPicturesAreMadeOnceEachAtTheSizeTheyAreDrawn) {
    std::ofstream(_dir.Path() / "UI" / "tall.svg")
        << R"(<svg width="20" height="40" viewBox="0 0 20 40"><rect width="20" height="40" fill="#3a7ae0"/></svg>)";
    PictureImage("UI/wide", {200, 100});
    PictureImage("UI/tall", {100, 200}).Transform().SetAnchoredPosition({0, 300});
    Image& panel = PictureImage("UI/wide", {400, 100});
    panel.SetBorders({6, 6, 6, 6});
    _pass.Draw(_loop.Root());
    ASSERT_EQ(_renderer.Calls().size(), 3u);
    // Half a pixel per unit; the nine-sliced one at its own size.
    const Picture* wide = _pictures.Get("UI/wide", 100, 50);
    const Picture* tall = _pictures.Get("UI/tall", 50, 100);
    const Picture* sliced = _pictures.Get("UI/wide", 20, 10);
    ASSERT_TRUE(wide != nullptr && tall != nullptr && sliced != nullptr);
    EXPECT_EQ(_renderer.Calls()[0].texture, wide->texture);
    EXPECT_EQ(_renderer.Calls()[1].texture, tall->texture);
    EXPECT_EQ(_renderer.Calls()[2].texture, sliced->texture);
    EXPECT_EQ(_pictures.TextureCount(), 3);
    // A panel sliding in on a later frame gets its picture the same way.
    PictureImage("UI/tall", {60, 120});
    _pass.Draw(_loop.Root());
    ASSERT_EQ(_renderer.Calls().size(), 4u);
    const Picture* small = _pictures.Get("UI/tall", 30, 60);
    ASSERT_NE(small, nullptr);
    EXPECT_EQ(_renderer.Calls()[3].texture, small->texture);
    EXPECT_EQ(_pictures.TextureCount(), 4);
}

TEST_F(DrawPassMediaTest, NineSliceKeepsCornersAndStretchesTheRest) {
    Image& panel = PictureImage("UI/wide", {400, 100});
    panel.SetBorders({6, 6, 6, 6});
    _pass.Draw(_loop.Root());
    ASSERT_EQ(_renderer.Calls().size(), 1u);
    EXPECT_EQ(_renderer.Calls()[0].kind, Kind::DrawTexturedQuads);
    EXPECT_EQ(_renderer.Calls()[0].quadCount, 9);
    EXPECT_EQ(_renderer.Calls()[0].bounds, (Rect{340, 910, 400, 100}));
}

TEST_F(DrawPassMediaTest, MissingPicturesDrawNothingAndSaySoOnce) {
    TestSupport::LogCapture log;
    PictureImage("UI/none", {100, 100});
    _pass.Draw(_loop.Root());
    _pass.Draw(_loop.Root());
    EXPECT_TRUE(_renderer.Calls().empty());
    ASSERT_EQ(log.Warnings().size(), 1u);
    EXPECT_EQ(log.Warnings()[0].rfind("Picture UI/none is missing: ", 0), 0u) << log.Warnings()[0];
}

TEST_F(DrawPassMediaTest, TextsDrawTheirGlyphsInOneBatch) {
    Text& label = _loop.Root().Add<Text>("Label");
    label.Transform().SetSize({600, 120});
    label.SetText("Hello you");
    label.SetFontSize(60);
    label.SetColor(Color::FromRgba8(61, 48, 40));
    _pass.Draw(_loop.Root());
    ASSERT_EQ(_renderer.Calls().size(), 1u);
    const HeadlessRenderer::Call& run = _renderer.Calls()[0];
    EXPECT_EQ(run.kind, Kind::DrawTexturedQuads);
    EXPECT_EQ(run.quadCount, 8);  // the space draws nothing
    EXPECT_EQ(run.color, Color::FromRgba8(61, 48, 40));
    // Centred in the label's rectangle, inside it.
    EXPECT_GT(run.bounds.x, 240.0f);
    EXPECT_LT(run.bounds.x + run.bounds.width, 840.0f);
    EXPECT_NEAR(run.bounds.x + run.bounds.width * 0.5f, 540.0f, 12.0f);
    EXPECT_GT(run.bounds.y, 900.0f);
    EXPECT_LT(run.bounds.y + run.bounds.height, 1020.0f);
    // The glyphs were rasterized at 30 pixels: the font size times half a pixel per unit.
    EXPECT_NE(_glyphs.Find(U'H', 30, false), nullptr);
    EXPECT_EQ(_glyphs.GlyphCount(), 6);  // H e l o y u: one each, and no space
}

}  // namespace
}  // namespace Engine
