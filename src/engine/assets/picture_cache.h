#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <tuple>

#include "engine/render/renderer.h"

namespace Engine {

struct Picture {
    TextureId texture;
    int width = 0;  // pixels of the texture
    int height = 0;
};

// Pictures by logical path, decoded through SDL_image and uploaded to one renderer. SVG files
// are rasterized at the pixel size they are drawn, so they stay sharp at any window size;
// PNG files are loaded once at their own size. A picture drawn for the first time, or at the
// same size for a few frames in a row, is rasterized at exactly that size, so it is copied one
// pixel to one pixel; while its size keeps changing (an animated scale) a cached size at most
// one step of about 9 % larger stands in, or one is made at the size rounded up to such a
// step, so an animation makes a few textures instead of one a frame. The least recently used
// textures go once more than `capacity` are alive or their pixels pass the byte budget.
class PictureCache {
public:
    // Turns a logical path ("UI/tile") into a file; throws Platform::AssetNotFoundError.
    using Resolver = std::function<std::filesystem::path(std::string_view)>;

    // `renderer` must outlive the cache. `byteBudget`: the texture pixels kept at most besides
    // what the current frame uses; without it, one screenful of the renderer's pixels.
    explicit PictureCache(Renderer& renderer, Resolver resolver = DefaultResolver,
                          int capacity = 256, std::optional<std::size_t> byteBudget = std::nullopt);
    ~PictureCache();
    PictureCache(const PictureCache&) = delete;
    PictureCache& operator=(const PictureCache&) = delete;

    // The budget in bytes. One screenful of pixels (8 MiB at 1080 x 1920, 2 MiB at 540 x 960)
    // holds a full-screen picture or a screenful of cards' pictures at that resolution, and
    // follows the window when it is resized.
    std::size_t ByteBudget() const;

    // A size asked for in this many frames in a row counts as steady. A slow animation holds
    // each whole size for two or three frames; it should not make a texture for each.
    static constexpr std::uint64_t SteadyFrames = 4;

    // Starts the next frame; a size asked for in SteadyFrames frames in a row is steady. The
    // draw pass calls it once a frame. Without it no size is ever steady.
    void NextFrame();
    // The picture for drawing at about pixelWidth x pixelHeight, or null when it is missing
    // or unreadable; that is reported once per path as a warning naming it.
    const Picture* Get(std::string_view logicalPath, int pixelWidth, int pixelHeight);
    // The picture's own size (an SVG's declared size), for keeping its aspect ratio; 0 x 0
    // when it cannot be read.
    std::pair<int, int> NaturalSize(std::string_view logicalPath);

    int TextureCount() const { return static_cast<int>(_entries.size()); }
    std::size_t TextureBytes() const { return _bytes; }
    // Rounds a drawn size up to the step the cache rasterizes at.
    static int QuantizeSize(int pixels);

    // The asset store's picture lookup ("<path>.svg", then ".png"; emoji names through the
    // emoji table).
    static std::filesystem::path DefaultResolver(std::string_view logicalPath);

private:
    struct Entry {
        Picture picture;
        std::uint64_t lastUse = 0;
        std::uint64_t lastFrame = 0;
    };
    using Key = std::tuple<std::string, int, int>;
    // The frames in a row in which one size of a picture was asked for.
    struct Run {
        std::uint64_t first = 0;
        std::uint64_t last = 0;
    };

    std::filesystem::path Resolve(std::string_view logicalPath);
    // Whether the size has been asked for in the frame before this one too; notes this ask.
    bool IsSteady(const Key& exact);
    // A cached texture of the path no smaller than the size and at most one step larger.
    Entry* NearbyEntry(const std::string& path, int width, int height);
    bool HasAnyEntry(const std::string& path) const;
    const Picture* Use(Entry& entry);
    void EvictFor(std::size_t newBytes);

    Renderer& _renderer;
    Resolver _resolver;
    int _capacity;
    std::optional<std::size_t> _byteBudget;
    std::size_t _bytes = 0;
    std::uint64_t _uses = 0;
    std::uint64_t _frame = 0;
    std::map<Key, Entry> _entries;
    std::map<Key, Run> _asked;
    std::map<std::string, std::pair<int, int>> _naturalSizes;
    std::set<std::string> _reported;  // paths already warned about
};

}  // namespace Engine
