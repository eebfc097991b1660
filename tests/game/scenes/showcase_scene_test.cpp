#include "game/scenes/showcase/showcase_scene.h"

#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <span>
#include <string>
#include <vector>

#include "engine/assets/picture_cache.h"
#include "engine/backends/headless/headless_renderer.h"
#include "engine/backends/offscreen/offscreen_backend.h"
#include "engine/core/engine_loop.h"
#include "engine/core/node.h"
#include "engine/device/application.h"
#include "engine/draw/draw_pass.h"
#include "engine/particles/particle_system.h"
#include "engine/render/canvas_viewport.h"
#include "engine/render/drawable.h"
#include "engine/scene/scene_manager.h"
#include "engine/text/default_font.h"
#include "engine/text/glyph_atlas.h"
#include "engine/ui/carousel.h"
#include "engine/ui/rich_text.h"
#include "game/scenes/showcase/showcase_play_counter.h"
#include "game/scenes/showcase/showcase_source_link.h"
#include "platform/prefs/preference_store.h"
#include "support/log_capture.h"
#include "support/temp_data_dir.h"
#include "support/test_input.h"

namespace zib::scenes {
namespace {

// Keeps every glyph quad a frame draws, so a test can aim at the words as they are drawn.
class GlyphRecorder : public Engine::HeadlessRenderer {
public:
    using HeadlessRenderer::HeadlessRenderer;
    void DrawTexturedQuads(Engine::TextureId texture,
                           std::span<const Engine::TexturedQuad> batch) override {
        HeadlessRenderer::DrawTexturedQuads(texture, batch);
        quads.insert(quads.end(), batch.begin(), batch.end());
    }
    std::vector<Engine::TexturedQuad> quads;
};

bool SameHue(Engine::Color a, Engine::Color b) {
    return std::abs(a.r - b.r) < 1e-3f && std::abs(a.g - b.g) < 1e-3f &&
           std::abs(a.b - b.b) < 1e-3f;
}

// The showcase drawn offscreen at 540 x 960 for two frames, keeping every link it opens.
struct OffscreenShowcase {
    OffscreenShowcase()
        : previousOpener(Engine::Application::SetUrlOpener([this](const std::string& url) {
              opened.push_back(url);
              return true;
          })) {
        ShowcaseScene::Register(scenes);
        scenes.Load(std::string(ShowcaseScene::Name));
        loop.RunFrames(2);
    }
    ~OffscreenShowcase() { Engine::Application::SetUrlOpener(previousOpener); }
    OffscreenShowcase(const OffscreenShowcase&) = delete;
    OffscreenShowcase& operator=(const OffscreenShowcase&) = delete;

    const Engine::RichText* Fact() const {
        return scenes.ActiveSceneRoot()->Find("Fact card/Fact")->GetComponent<Engine::RichText>();
    }

    std::vector<std::string> opened;
    Engine::Application::UrlOpener previousOpener;
    Engine::EngineLoop loop;
    Engine::OffscreenBackend backend{540, 960};
    Engine::GlyphAtlas glyphs{backend.GetRenderer(), Engine::DefaultFontMetrics()};
    Engine::DrawPass pass{backend.GetRenderer(), &glyphs, nullptr};
    const Engine::Connection drawing = pass.AttachTo(loop);
    Engine::SceneManager& scenes = loop.Service<Engine::SceneManager>();
};

// The showcase as the screenshot command runs it: offscreen at 540 x 960, 90 fixed frames.
TEST(ShowcaseSceneTest, RunsNinetyFramesAndDrawsEveryKindOfView) {
    TestSupport::LogCapture log;
    TestSupport::TempDataDir dir;
    Engine::EngineLoop loop;
    Engine::OffscreenBackend backend(540, 960);
    Engine::GlyphAtlas glyphs(backend.GetRenderer(), Engine::DefaultFontMetrics());
    Engine::PictureCache pictures(backend.GetRenderer());
    Engine::DrawPass pass(backend.GetRenderer(), &glyphs, &pictures);
    const Engine::Connection drawing = pass.AttachTo(loop);
    Engine::SceneManager& scenes = loop.Service<Engine::SceneManager>();
    ShowcaseScene::Register(scenes);
    scenes.Load(std::string(ShowcaseScene::Name));
    loop.RunFrames(90);

    Engine::Node& root = *scenes.ActiveSceneRoot();
    for (const char* effect : {"Confetti", "Coin burst", "Sparks"}) {
        const auto* system = root.Find(effect)->GetComponent<Engine::ParticleSystem>();
        ASSERT_NE(system, nullptr) << effect;
        EXPECT_GT(system->ParticleCount(), 0) << effect;
    }
    const auto* fact = root.Find("Fact card/Fact")->GetComponent<Engine::RichText>();
    ASSERT_NE(fact, nullptr);
    int sprites = 0;
    for (const Engine::CharacterInfo& c : fact->TextInfo().Characters()) {
        sprites += c.isSprite && fact->TextInfo().IsShown(c.index) ? 1 : 0;
    }
    EXPECT_EQ(sprites, 8);
    ASSERT_EQ(fact->TextInfo().Links().size(), 1u);
    EXPECT_EQ(fact->TextInfo().Links()[0].id, "showcase-source");
    // The carousel has been walking from its first card towards the next.
    const auto* carousel = root.Find("Pack carousel")->GetComponent<Engine::Carousel>();
    EXPECT_GT(carousel->ScrollPosition(), 1.5f);
    EXPECT_EQ(carousel->ItemCount(), 5);
    // Every picture, emoji and font was found: nothing was reported missing.
    EXPECT_TRUE(log.Warnings().empty()) << log.Warnings().front();
    EXPECT_TRUE(log.Errors().empty());
    EXPECT_GT(pass.LastItemCount(), 60);
    EXPECT_GT(glyphs.GlyphCount(), 40);

    const std::filesystem::path file = dir.Path() / "showcase.png";
    ASSERT_TRUE(backend.SaveScreenshot(file));
    SDL_Surface* png = IMG_Load(file.string().c_str());
    ASSERT_NE(png, nullptr);
    EXPECT_EQ(png->w, 540);
    EXPECT_EQ(png->h, 960);
    SDL_FreeSurface(png);
    // The orange play button, first in its row, drawn where the row layout put it.
    const Engine::Color tile = backend.PixelAt(45, 150);
    EXPECT_NEAR(tile.r, 224.0f / 255.0f, 0.02f);
    EXPECT_NEAR(tile.g, 122.0f / 255.0f, 0.02f);
    EXPECT_NEAR(tile.b, 58.0f / 255.0f, 0.02f);
}

// Play counts its presses in the preference store (what a reload in the browser must keep),
// and the fact's link opens the article the fact comes from.
TEST(ShowcaseSceneTest, PlayPressesAreStoredAndTheLinkOpensTheSource) {
    TestSupport::LogCapture log;
    TestSupport::TempDataDir dir;
    OffscreenShowcase showcase;
    TestSupport::TestInput input(showcase.loop);

    const std::string key(ShowcasePlayCounter::Key);
    input.Tap({159, 1590});
    input.Tap({159, 1590});
    EXPECT_EQ(Platform::PreferenceStore::Default().GetInt(key, 0), 2);
    Platform::PreferenceStore::ResetDefault();  // as a restart reopens the file
    EXPECT_EQ(Platform::PreferenceStore::Default().GetInt(key, 0), 2);

    // The middle of the link's first letter, where the rich text takes the link.
    const Engine::RichText* fact = showcase.Fact();
    Engine::Vec2 onLink{};
    for (const Engine::CharacterInfo& c : fact->TextInfo().Characters()) {
        if (c.linkIndex == 0) {
            onLink = fact->Transform().TransformPoint(
                {(c.quad.bottomLeft.x + c.quad.topRight.x) * 0.5f,
                 (c.quad.bottomLeft.y + c.quad.topRight.y) * 0.5f});
            break;
        }
    }
    input.Tap(onLink);
    EXPECT_EQ(showcase.opened, std::vector<std::string>{ShowcaseSourceLink::Url});
    EXPECT_TRUE(log.Warnings().empty()) << log.Warnings().front();
}

// A tap in the middle of the link's words, where the draw pass draws their glyphs, opens the
// source; a tap one line below them does not.
TEST(ShowcaseSceneTest, TheLinkTakesTapsWhereItsWordsAreDrawn) {
    TestSupport::LogCapture log;
    TestSupport::TempDataDir dir;
    std::vector<std::string> opened;
    const Engine::Application::UrlOpener previous =
        Engine::Application::SetUrlOpener([&opened](const std::string& url) {
            opened.push_back(url);
            return true;
        });
    Engine::EngineLoop loop;
    GlyphRecorder renderer(0.5f);
    Engine::GlyphAtlas glyphs(renderer, Engine::DefaultFontMetrics());
    Engine::DrawPass pass(renderer, &glyphs, nullptr);
    Engine::SceneManager& scenes = loop.Service<Engine::SceneManager>();
    ShowcaseScene::Register(scenes);
    scenes.Load(std::string(ShowcaseScene::Name));
    loop.RunFrames(2);
    const auto* fact =
        scenes.ActiveSceneRoot()->Find("Fact card/Fact")->GetComponent<Engine::RichText>();
    ASSERT_NE(fact, nullptr);
    pass.Draw(loop.Root());

    // The drawn boxes of the link's glyphs on the line its first glyph is drawn on.
    std::vector<Engine::Rect> link;
    for (const Engine::TexturedQuad& quad : renderer.quads) {
        if (SameHue(quad.color, fact->LinkColor())) {
            link.push_back(quad.destination.Bounds());
        }
    }
    ASSERT_FALSE(link.empty());
    const float firstMiddle = link.front().y + link.front().height * 0.5f;
    float left = link.front().x;
    float right = left;
    float bottom = link.front().y;
    float top = bottom + link.front().height;
    for (const Engine::Rect& box : link) {
        if (std::abs(box.y + box.height * 0.5f - firstMiddle) > fact->FontSize() * 0.5f) {
            continue;
        }
        left = std::min(left, box.x);
        right = std::max(right, box.x + box.width);
        bottom = std::min(bottom, box.y);
        top = std::max(top, box.y + box.height);
    }
    const Engine::Vec2 middle{(left + right) * 0.5f, (bottom + top) * 0.5f};
    const std::vector<Engine::LineInfo>& lines = fact->TextInfo().Lines();
    ASSERT_GE(lines.size(), 2u);
    const float lineStep = lines[0].baseline - lines[1].baseline;

    TestSupport::TestInput input(loop);
    input.Tap({middle.x, middle.y - lineStep});
    EXPECT_TRUE(opened.empty()) << "a tap a line below the link opened it";
    input.Tap(middle);
    EXPECT_EQ(opened, std::vector<std::string>{ShowcaseSourceLink::Url})
        << "tapped at " << middle.x << ", " << middle.y;
    Engine::Application::SetUrlOpener(previous);
    EXPECT_TRUE(log.Warnings().empty()) << log.Warnings().front();
}

// The same through the pixels the offscreen renderer wrote: the link's words as a player sees
// them (pixels of the link's colour inside the fact), taken back to canvas units as the input
// does with a touch, take the tap; one line below them, the fact's own text, does not.
TEST(ShowcaseSceneTest, TheLinkTakesTapsOnItsRenderedPixels) {
    struct Case {
        const char* where;
        float linesDown;
        bool opens;
    };
    const Case cases[] = {{"the middle of the words", 0.0f, true}, {"a line below", 1.0f, false}};
    for (const Case& tap : cases) {
        SCOPED_TRACE(tap.where);
        TestSupport::LogCapture log;
        TestSupport::TempDataDir dir;
        OffscreenShowcase showcase;
        const Engine::OffscreenBackend& backend = showcase.backend;
        const Engine::RichText* fact = showcase.Fact();
        ASSERT_NE(fact, nullptr);

        const Engine::CanvasViewport viewport(backend.Width(), backend.Height());
        const Engine::Rect factPixels = viewport.CanvasRectToPixels(
            Engine::MapQuad(fact->Transform().LocalToWorld(),
                            Engine::Quad::FromRect(fact->Transform().LocalRect()))
                .Bounds());
        const Engine::Color ink = fact->LinkColor();
        int left = backend.Width(), right = -1, top = backend.Height(), bottom = -1;
        for (int y = std::max(0, static_cast<int>(factPixels.y));
             y < std::min(backend.Height(), static_cast<int>(factPixels.y + factPixels.height));
             ++y) {
            for (int x = std::max(0, static_cast<int>(factPixels.x));
                 x < std::min(backend.Width(), static_cast<int>(factPixels.x + factPixels.width));
                 ++x) {
                const Engine::Color pixel = backend.PixelAt(x, y);
                if (std::abs(pixel.r - ink.r) < 0.04f && std::abs(pixel.g - ink.g) < 0.04f &&
                    std::abs(pixel.b - ink.b) < 0.04f) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                    top = std::min(top, y);
                    bottom = std::max(bottom, y);
                }
            }
        }
        ASSERT_GE(right, left) << "no pixel of the link's colour in the fact";
        const Engine::Vec2 middle =
            viewport.PixelToCanvas({(static_cast<float>(left + right) + 1.0f) * 0.5f,
                                    (static_cast<float>(top + bottom) + 1.0f) * 0.5f});
        const std::vector<Engine::LineInfo>& lines = fact->TextInfo().Lines();
        ASSERT_GE(lines.size(), 2u);
        const float lineStep = lines[0].baseline - lines[1].baseline;

        TestSupport::TestInput input(showcase.loop);
        const Engine::Vec2 at{middle.x, middle.y - tap.linesDown * lineStep};
        input.Tap(at);
        EXPECT_EQ(showcase.opened.size(), tap.opens ? 1u : 0u)
            << "tapped at " << at.x << ", " << at.y;
        EXPECT_TRUE(log.Warnings().empty()) << log.Warnings().front();
    }
}

}  // namespace
}  // namespace zib::scenes
