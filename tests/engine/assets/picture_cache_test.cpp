#include "engine/assets/picture_cache.h"

#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <tuple>

#include "engine/backends/headless/headless_renderer.h"
#include "platform/assets/asset_store.h"
#include "support/log_capture.h"
#include "support/temp_data_dir.h"

namespace Engine {
namespace {

class PictureCacheTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::filesystem::create_directories(_dir.Path() / "UI");
        std::ofstream(_dir.Path() / "UI" / "tile.svg")
            << R"(<svg width="10" height="20" viewBox="0 0 10 20">)"
            << R"(<rect width="10" height="20" rx="2" fill="#e07a3a"/></svg>)";
        SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 6, 3, 32, SDL_PIXELFORMAT_RGBA32);
        SDL_FillRect(surface, nullptr, SDL_MapRGBA(surface->format, 10, 200, 30, 255));
        IMG_SavePNG(surface, (_dir.Path() / "UI" / "dot.png").string().c_str());
        SDL_FreeSurface(surface);
        std::ofstream(_dir.Path() / "UI" / "broken.svg") << "not a picture";
    }

    PictureCache::Resolver Resolver() const {
        return [root = _dir.Path()](std::string_view logical) {
            for (const char* extension : {".svg", ".png"}) {
                const auto file = root / (std::string(logical) + extension);
                if (std::filesystem::exists(file)) {
                    return file;
                }
            }
            throw Platform::AssetNotFoundError("no such asset: " + std::string(logical));
        };
    }

    // The missing picture's warning, then the broken one's, and nothing else.
    static void ExpectMissingThenBrokenReportedOnce(const TestSupport::LogCapture& log) {
        const std::vector<std::string> warnings = log.Warnings();
        ASSERT_EQ(warnings.size(), 2u);
        EXPECT_EQ(warnings[0], "Picture UI/none is missing: no such asset: UI/none");
        EXPECT_EQ(warnings[1].rfind("Picture UI/broken could not be read from ", 0), 0u)
            << warnings[1];
    }

    TestSupport::TempDataDir _dir;
    HeadlessRenderer _renderer;
};

TEST_F(PictureCacheTest, RasterizesSvgAtTheDrawnSizeAndLoadsPngOnce) {
    PictureCache cache(_renderer, Resolver());
    const Picture* small = cache.Get("UI/tile", 20, 40);
    ASSERT_NE(small, nullptr);
    EXPECT_EQ(small->width, 20);
    EXPECT_EQ(small->height, 40);
    EXPECT_EQ(cache.Get("UI/tile", 20, 40), small);
    const Picture* large = cache.Get("UI/tile", 100, 200);
    ASSERT_NE(large, nullptr);
    EXPECT_EQ(large->width, PictureCache::QuantizeSize(100));
    EXPECT_EQ(large->height, PictureCache::QuantizeSize(200));
    EXPECT_NE(large->texture, small->texture);
    // A size within the same step reuses the texture.
    EXPECT_EQ(cache.Get("UI/tile", 99, 199), large);

    const Picture* dot = cache.Get("UI/dot", 300, 300);
    ASSERT_NE(dot, nullptr);
    EXPECT_EQ(dot->width, 6);
    EXPECT_EQ(dot->height, 3);
    EXPECT_EQ(cache.Get("UI/dot", 12, 6), dot);
    EXPECT_EQ(cache.TextureCount(), 3);
    EXPECT_EQ(cache.NaturalSize("UI/tile"), (std::pair<int, int>{10, 20}));
}

TEST_F(PictureCacheTest, MissingAndBrokenPicturesAreReportedOnce) {
    TestSupport::LogCapture log;
    PictureCache cache(_renderer, Resolver());
    EXPECT_EQ(cache.Get("UI/none", 10, 10), nullptr);
    EXPECT_EQ(cache.Get("UI/none", 20, 20), nullptr);
    EXPECT_EQ(cache.Get("UI/broken", 10, 10), nullptr);
    EXPECT_EQ(cache.Get("UI/broken", 10, 10), nullptr);
    ExpectMissingThenBrokenReportedOnce(log);
    EXPECT_EQ(cache.NaturalSize("UI/none"), (std::pair<int, int>{0, 0}));
}

TEST_F(PictureCacheTest, EvictsTheLeastRecentlyUsedBeyondCapacity) {
    PictureCache cache(_renderer, Resolver(), 2);
    const TextureId first = cache.Get("UI/tile", 10, 10)->texture;
    cache.Get("UI/tile", 20, 20);
    cache.Get("UI/tile", 10, 10);  // used again: the 20 x 20 one is now the oldest
    cache.Get("UI/tile", 40, 40);
    EXPECT_EQ(cache.TextureCount(), 2);
    EXPECT_EQ(_renderer.LiveTextureCount(), 2);
    EXPECT_EQ(cache.Get("UI/tile", 10, 10)->texture, first);
}

TEST_F(PictureCacheTest, ASteadySizeIsMadeExactlyAndAnAnimatedOneReusesANearbyStep) {
    PictureCache cache(_renderer, Resolver());
    cache.NextFrame();
    // A picture's first size is made as it is.
    const Picture* start = cache.Get("UI/tile", 100, 200);
    ASSERT_NE(start, nullptr);
    EXPECT_EQ(start->width, 100);
    EXPECT_EQ(start->height, 200);
    // Growing a little each frame, the size is made at its step once and served by it.
    cache.NextFrame();
    const Picture* first = cache.Get("UI/tile", 101, 202);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->width, PictureCache::QuantizeSize(101));
    EXPECT_EQ(first->height, PictureCache::QuantizeSize(202));
    for (int size = 102; size <= 107; ++size) {
        cache.NextFrame();
        EXPECT_EQ(cache.Get("UI/tile", size, 2 * size), first) << size;
    }
    EXPECT_EQ(cache.TextureCount(), 2);
    // Past the step it would be blown up: the next step is made.
    cache.NextFrame();
    const Picture* next = cache.Get("UI/tile", 109, 218);
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->width, PictureCache::QuantizeSize(109));
    // Held for a few frames, the size is made exactly and then kept.
    for (std::uint64_t frame = 2; frame < PictureCache::SteadyFrames; ++frame) {
        cache.NextFrame();
        EXPECT_EQ(cache.Get("UI/tile", 109, 218), next) << frame;
    }
    cache.NextFrame();
    const Picture* exact = cache.Get("UI/tile", 109, 218);
    ASSERT_NE(exact, nullptr);
    EXPECT_EQ(exact->width, 109);
    EXPECT_EQ(exact->height, 218);
    cache.NextFrame();
    EXPECT_EQ(cache.Get("UI/tile", 109, 218), exact);
    EXPECT_EQ(cache.TextureCount(), 4);
    // A size asked for again after a frame without it starts over.
    for (std::uint64_t frame = 1; frame < PictureCache::SteadyFrames; ++frame) {
        cache.NextFrame();
        cache.Get("UI/tile", 104, 208);
    }
    cache.NextFrame();
    cache.NextFrame();
    EXPECT_EQ(cache.Get("UI/tile", 104, 208), first);
    // Without frames no size is steady.
    PictureCache unframed(_renderer, Resolver());
    unframed.Get("UI/tile", 100, 200);
    EXPECT_EQ(unframed.Get("UI/tile", 104, 208)->width, PictureCache::QuantizeSize(104));
    EXPECT_EQ(unframed.Get("UI/tile", 104, 208)->width, PictureCache::QuantizeSize(104));
}

TEST_F(PictureCacheTest, KeepsItsPixelsWithinTheBudgetButNeverDropsWhatTheFrameDraws) {
    // The tile is twice as tall as wide.
    const auto bytes = [](int side) { return static_cast<std::size_t>(side * 2 * side * 4); };
    PictureCache cache(_renderer, Resolver(), 256, bytes(10) + bytes(12));
    for (const int side : {10, 12}) {
        cache.NextFrame();
        cache.Get("UI/tile", side, 2 * side);
    }
    EXPECT_EQ(cache.TextureBytes(), bytes(10) + bytes(12));
    cache.NextFrame();
    const Picture* largest = cache.Get("UI/tile", 14, 28);
    EXPECT_EQ(cache.TextureCount(), 1);
    EXPECT_EQ(cache.TextureBytes(), bytes(14));
    EXPECT_EQ(_renderer.LiveTextureCount(), 1);
    // Drawn in one frame, all three stay, over the budget; the next frame lets them go.
    cache.NextFrame();
    EXPECT_EQ(cache.Get("UI/tile", 14, 28), largest);
    cache.Get("UI/tile", 10, 20);
    cache.Get("UI/tile", 12, 24);
    EXPECT_EQ(cache.TextureCount(), 3);
    cache.NextFrame();
    cache.Get("UI/tile", 11, 22);
    EXPECT_EQ(cache.TextureBytes(), bytes(11));
    EXPECT_EQ(_renderer.LiveTextureCount(), 1);
}

// Without a budget of its own the cache keeps one screenful of the renderer's pixels: a
// phone's small screen keeps less than a large one, and neither keeps everything drawn.
// A small screen keeps a screenful of pictures, a large one no more than 4 MiB; the textures
// kept stay within it while pictures of many sizes are drawn.
TEST_F(PictureCacheTest, KeepsAScreenfulOfTheRenderersPixelsUpTo4MiBByDefault) {
    struct Case {
        float scale;
        std::size_t budget;
    };
    for (const Case c : {Case{0.25f, 270u * 480u * 4u}, Case{0.5f, 540u * 960u * 4u},
                         Case{1.0f, std::size_t{4} << 20}}) {
        SCOPED_TRACE(c.scale);
        HeadlessRenderer renderer(c.scale);
        PictureCache cache(renderer, Resolver());
        EXPECT_EQ(cache.ByteBudget(), c.budget);
        std::size_t drawn = 0;
        for (int side = 100; drawn < 2 * c.budget; side += 10) {
            cache.NextFrame();
            const Picture* picture = cache.Get("UI/tile", side, 2 * side);
            ASSERT_NE(picture, nullptr);
            drawn += static_cast<std::size_t>(picture->width * picture->height * 4);
        }
        EXPECT_LE(cache.TextureBytes(), c.budget);
        EXPECT_GT(cache.TextureCount(), 1);
    }
}

TEST_F(PictureCacheTest, PrefetchedPicturesAreServedAsIfMadeOneByOne) {
    TestSupport::LogCapture log;
    PictureCache cache(_renderer, Resolver());
    cache.NextFrame();
    cache.BeginPrefetch();
    // Asked for in drawing order; the largest is made first, the small ones beside it.
    const std::tuple<const char*, int, int> asks[] = {{"UI/tile", 20, 40},   {"UI/dot", 300, 300},
                                                      {"UI/tile", 100, 200}, {"UI/tile", 20, 40},
                                                      {"UI/broken", 8, 8},   {"UI/none", 8, 8}};
    for (const auto& [path, width, height] : asks) {
        EXPECT_EQ(cache.Get(path, width, height), nullptr) << path;
    }
    EXPECT_EQ(cache.TextureCount(), 0);
    cache.FinishPrefetch();
    EXPECT_EQ(_renderer.LiveTextureCount(), 3);

    // Each at the size it was asked for, under its own name: no picture is made again.
    const std::tuple<const char*, int, int, int, int> made[] = {
        {"UI/tile", 20, 40, 20, 40}, {"UI/dot", 300, 300, 6, 3}, {"UI/tile", 100, 200, 100, 200}};
    for (const auto& [path, width, height, madeWidth, madeHeight] : made) {
        const Picture* picture = cache.Get(path, width, height);
        ASSERT_NE(picture, nullptr) << path << " " << width;
        EXPECT_EQ(picture->width, madeWidth) << path << " " << width;
        EXPECT_EQ(picture->height, madeHeight) << path << " " << width;
    }
    EXPECT_EQ(_renderer.LiveTextureCount(), 3);
    EXPECT_EQ(cache.Get("UI/broken", 8, 8), nullptr);
    EXPECT_EQ(cache.Get("UI/none", 8, 8), nullptr);
    ExpectMissingThenBrokenReportedOnce(log);
}

TEST(PictureCacheSizeTest, QuantizesUpInSmallSteps) {
    const std::pair<int, int> cases[] = {{1, 1},   {0, 1},     {32, 32},    {33, 35},
                                         {64, 64}, {100, 108}, {1000, 1024}};
    for (const auto& [pixels, expected] : cases) {
        EXPECT_EQ(PictureCache::QuantizeSize(pixels), expected) << pixels;
        EXPECT_GE(PictureCache::QuantizeSize(pixels), pixels);
    }
}

}  // namespace
}  // namespace Engine
