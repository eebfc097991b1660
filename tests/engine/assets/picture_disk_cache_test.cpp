#include "engine/assets/picture_disk_cache.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "engine/assets/picture_cache.h"
#include "engine/backends/headless/headless_renderer.h"
#include "support/temp_data_dir.h"

namespace Engine {
namespace {

// Keeps the pixels of every texture it is given, so a test can see what was uploaded.
class PixelKeepingRenderer : public HeadlessRenderer {
public:
    TextureId CreateTexture(int width, int height, const std::uint8_t* rgbaPixels) override {
        uploads.emplace_back(rgbaPixels, rgbaPixels + static_cast<std::size_t>(width) * height * 4);
        return HeadlessRenderer::CreateTexture(width, height, rgbaPixels);
    }
    std::vector<std::vector<std::uint8_t>> uploads;
};

class PictureDiskCacheTest : public ::testing::Test {
protected:
    void SetUp() override {
#if defined(__EMSCRIPTEN__)
        // The page keeps the player's data in the browser's storage, where pictures kept
        // between runs would only weigh on every save: the browser build does not use them.
        GTEST_SKIP() << "pictures are not kept between runs in the browser";
#endif
        std::filesystem::create_directories(_dir.Path() / "UI");
        WriteTile("#e07a3a");
    }

    // Same length whatever the colour, so a changed colour keeps the file's size.
    void WriteTile(const std::string& colour) {
        std::ofstream(Tile(), std::ios::trunc)
            << R"(<svg width="10" height="20" viewBox="0 0 10 20">)"
            << R"(<rect width="10" height="20" rx="2" fill=")" << colour << R"("/></svg>)";
    }
    std::filesystem::path Tile() const {
        return _dir.Path() / "UI" / "tile.svg";
    }
    std::filesystem::path Folder() const {
        return _dir.Path() / "cache" / "pictures";
    }

    static PictureDiskCache::Pixels Gradient(int width, int height) {
        PictureDiskCache::Pixels pixels{{}, width, height};
        for (int i = 0; i < width * height * 4; ++i) {
            pixels.rgba.push_back(static_cast<std::uint8_t>(i * 7));
        }
        return pixels;
    }

    std::vector<std::filesystem::path> Entries() const {
        std::vector<std::filesystem::path> entries;
        for (const auto& item : std::filesystem::directory_iterator(Folder())) {
            entries.push_back(item.path());
        }
        return entries;
    }

    PictureCache::Resolver Resolver() const {
        return [root = _dir.Path()](std::string_view logical) {
            return root / (std::string(logical) + ".svg");
        };
    }

    // A first run rasterizes the orange tile at 30 x 60 and keeps it; then the tile turns
    // blue but keeps its size and time, so only a picture read back from the disk can still
    // be orange. Returns the pixels the first run uploaded (empty if it made none).
    std::vector<std::uint8_t> KeepTheTileThenRecolourItInPlace() {
        std::vector<std::uint8_t> uploaded;
        {
            PictureDiskCache disk(Folder());
            PixelKeepingRenderer renderer;
            PictureCache pictures(renderer, Resolver());
            pictures.UseDiskCache(&disk);
            if (pictures.Get("UI/tile", 30, 60) != nullptr && renderer.uploads.size() == 1) {
                uploaded = renderer.uploads[0];
            }
        }
        const auto written = std::filesystem::last_write_time(Tile());
        WriteTile("#3a7ae0");
        std::filesystem::last_write_time(Tile(), written);
        return uploaded;
    }

    TestSupport::TempDataDir _dir;
};

TEST_F(PictureDiskCacheTest, KeptPixelsAreFoundByTheNextRunForTheSameSourceAndSizeOnly) {
    const PictureDiskCache::Pixels kept = Gradient(10, 20);
    {
        PictureDiskCache cache(Folder());
        EXPECT_TRUE(cache.IsEmpty());
        cache.Keep(Tile(), 10, 20, kept);
    }
    const PictureDiskCache next(Folder());
    EXPECT_FALSE(next.IsEmpty());
    const std::optional<PictureDiskCache::Pixels> found = next.Find(Tile(), 10, 20);
    ASSERT_TRUE(found.has_value());
    EXPECT_EQ(found->width, 10);
    EXPECT_EQ(found->height, 20);
    EXPECT_EQ(found->rgba, kept.rgba);
    EXPECT_FALSE(next.Find(Tile(), 20, 40).has_value());
    EXPECT_FALSE(next.Find(_dir.Path() / "UI" / "other.svg", 10, 20).has_value());

    // An edited source is made again, even at the same size in bytes.
    WriteTile("#3a7ae0");
    std::filesystem::last_write_time(
        Tile(), std::filesystem::last_write_time(Tile()) + std::chrono::seconds(5));
    EXPECT_FALSE(next.Find(Tile(), 10, 20).has_value());
}

TEST_F(PictureDiskCacheTest, ADamagedEntryIsNotServed) {
    struct Damage {
        const char* what;
        std::function<void(const std::filesystem::path&)> apply;
    };
    const Damage damages[] = {
        {"cut short",
         [](const std::filesystem::path& file) {
             std::filesystem::resize_file(file, std::filesystem::file_size(file) - 9);
         }},
        {"one pixel changed",
         [](const std::filesystem::path& file) {
             std::fstream stream(file, std::ios::in | std::ios::out | std::ios::binary);
             stream.seekp(-5, std::ios::end);
             stream.put('\x42');
         }},
        {"longer than its pixels",
         [](const std::filesystem::path& file) {
             std::ofstream(file, std::ios::app | std::ios::binary) << "tail";
         }},
        {"zeroed", [](const std::filesystem::path& file) {
             const auto size = std::filesystem::file_size(file);
             std::ofstream(file, std::ios::trunc | std::ios::binary)
                 << std::string(static_cast<std::size_t>(size), '\0');
         }}};
    for (const Damage& damage : damages) {
        std::filesystem::remove_all(Folder());
        PictureDiskCache cache(Folder());
        cache.Keep(Tile(), 10, 20, Gradient(10, 20));
        cache.WaitForWrites();
        const std::vector<std::filesystem::path> entries = Entries();
        ASSERT_EQ(entries.size(), 1u) << damage.what;
        ASSERT_TRUE(cache.Find(Tile(), 10, 20).has_value()) << damage.what;
        damage.apply(entries[0]);
        EXPECT_FALSE(cache.Find(Tile(), 10, 20).has_value()) << damage.what;
    }
}

TEST_F(PictureDiskCacheTest, TheOldestEntriesGoOnceTheFolderPassesItsBudget) {
    std::uintmax_t entryBytes = 0;
    {
        PictureDiskCache sizing(Folder());
        sizing.Keep(Tile(), 10, 20, Gradient(10, 20));
        sizing.WaitForWrites();
        entryBytes = std::filesystem::file_size(Entries().at(0));
        std::filesystem::remove_all(Folder());
    }
    // Two entries fit, three do not.
    PictureDiskCache cache(Folder(), static_cast<std::size_t>(entryBytes * 5 / 2));
    for (const int width : {10, 11, 12}) {
        cache.Keep(Tile(), width, 20, Gradient(10, 20));
        cache.WaitForWrites();
        // Distinct write times, even on a coarse clock.
        for (const auto& entry : Entries()) {
            std::filesystem::last_write_time(
                entry, std::filesystem::last_write_time(entry) - std::chrono::seconds(10));
        }
    }
    EXPECT_EQ(Entries().size(), 2u);
    EXPECT_FALSE(cache.Find(Tile(), 10, 20).has_value());
    EXPECT_TRUE(cache.Find(Tile(), 11, 20).has_value());
    EXPECT_TRUE(cache.Find(Tile(), 12, 20).has_value());
    // What a run killed while writing left behind goes with the next write; a write still
    // under way (a recent one) stays.
    const std::filesystem::path stale = Folder() / "0123456789abcdef.pixels.part42-0";
    const std::filesystem::path recent = Folder() / "0123456789abcdef.pixels.part43-0";
    std::ofstream(stale) << "half";
    std::ofstream(recent) << "half";
    std::filesystem::last_write_time(
        stale, std::filesystem::last_write_time(stale) - std::chrono::minutes(5));
    cache.Keep(Tile(), 13, 20, Gradient(10, 20));
    cache.WaitForWrites();
    EXPECT_FALSE(std::filesystem::exists(stale));
    EXPECT_TRUE(std::filesystem::exists(recent));
}

TEST_F(PictureDiskCacheTest, APictureCacheRasterizesOnceAndTheNextRunUploadsTheKeptPixels) {
    const std::vector<std::uint8_t> rasterized = KeepTheTileThenRecolourItInPlace();
    ASSERT_FALSE(rasterized.empty());
    PictureDiskCache disk(Folder());
    PixelKeepingRenderer renderer;
    PictureCache pictures(renderer, Resolver());
    pictures.UseDiskCache(&disk);
    const Picture* picture = pictures.Get("UI/tile", 30, 60);
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->width, 30);
    EXPECT_EQ(picture->height, 60);
    ASSERT_EQ(renderer.uploads.size(), 1u);
    EXPECT_EQ(renderer.uploads[0], rasterized);
    // Without the disk cache the picture comes from the file as it is now: blue.
    PixelKeepingRenderer fresh;
    PictureCache uncached(fresh, Resolver());
    ASSERT_NE(uncached.Get("UI/tile", 30, 60), nullptr);
    EXPECT_NE(fresh.uploads[0], rasterized);
}

TEST_F(PictureDiskCacheTest, APrefetchReadsKeptPicturesAndRasterizesTheOthers) {
    const std::vector<std::uint8_t> kept = KeepTheTileThenRecolourItInPlace();
    ASSERT_FALSE(kept.empty());
    PictureDiskCache disk(Folder());
    PixelKeepingRenderer renderer;
    PictureCache pictures(renderer, Resolver());
    pictures.UseDiskCache(&disk);
    pictures.BeginPrefetch();
    EXPECT_EQ(pictures.Get("UI/tile", 30, 60), nullptr);
    EXPECT_EQ(pictures.Get("UI/tile", 15, 30), nullptr);
    pictures.FinishPrefetch();
    // Uploaded in the order asked: the kept orange one, then a blue one made now.
    ASSERT_EQ(renderer.uploads.size(), 2u);
    EXPECT_EQ(renderer.uploads[0], kept);
    ASSERT_EQ(renderer.uploads[1].size(), 15u * 30u * 4u);
    const std::size_t middle = (15u * 15u + 7u) * 4u;
    EXPECT_GT(renderer.uploads[1][middle + 2], renderer.uploads[1][middle]);  // more blue than red
    EXPECT_EQ(pictures.Get("UI/tile", 30, 60)->width, 30);
    EXPECT_EQ(pictures.Get("UI/tile", 15, 30)->width, 15);
    EXPECT_EQ(renderer.uploads.size(), 2u);
}

}  // namespace
}  // namespace Engine
