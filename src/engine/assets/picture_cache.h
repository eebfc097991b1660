#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "engine/assets/picture_disk_cache.h"
#include "engine/render/renderer.h"

struct SDL_Surface;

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

    // The budget in bytes. One screenful of pixels (2 MiB at 540 x 960) holds a screenful of
    // cards' pictures at that resolution, and follows the window when it is resized; on large
    // screens it stops at MaxDefaultByteBudget (half a screenful at 1080 x 1920): what a
    // screen drew before is read back from the disk cache when it comes back, and a phone's
    // memory does not grow with its resolution.
    std::size_t ByteBudget() const;
    static constexpr std::size_t MaxDefaultByteBudget = 4u << 20;

    // A size asked for in this many frames in a row counts as steady. A slow animation holds
    // each whole size for two or three frames; it should not make a texture for each.
    static constexpr std::uint64_t SteadyFrames = 4;

    // Starts the next frame; a size asked for in SteadyFrames frames in a row is steady. The
    // draw pass calls it once a frame. Without it no size is ever steady.
    void NextFrame();
    // The picture for drawing at about pixelWidth x pixelHeight, or null when it is missing
    // or unreadable; that is reported once per path as a warning naming it.
    const Picture* Get(std::string_view logicalPath, int pixelWidth, int pixelHeight);
    // Between these two calls Get only notes the pictures it would have to make, and returns
    // null for them; FinishPrefetch then makes all of them at once, side by side on a few
    // threads, so a frame that shows many new pictures (a scene's first) does not wait for
    // each in turn. The draw pass runs a frame's draw calls once this way before drawing.
    void BeginPrefetch();
    void FinishPrefetch();
    // Keeps every SVG picture rasterized from now on in `disk` too, and looks there first
    // before rasterizing one. Null turns it off. `disk` must outlive the cache.
    void UseDiskCache(PictureDiskCache* disk) { _disk = disk; }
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

    // A picture noted while prefetching: the key it will be kept under and its file.
    struct Pending {
        Key key;
        std::filesystem::path file;
    };
    struct SurfaceFree {
        void operator()(SDL_Surface* surface) const;
    };
    // A picture read from its file (on any thread): packed RGBA rows or the surface SDL_image
    // made (its pixels are packed on the drawing thread, see Store), or the reader's error.
    struct Decoded {
        std::vector<std::uint8_t> pixels;
        std::unique_ptr<SDL_Surface, SurfaceFree> surface;
        int width = 0;
        int height = 0;
        std::string error;
        bool fromDisk = false;  // read back from the disk cache, not rasterized
    };

    // Read back from the disk cache, or rasterized. Safe to call from several threads at once.
    Decoded Decode(const std::filesystem::path& file, int width, int height) const;
    std::optional<Decoded> FindKept(const std::filesystem::path& file, int width, int height) const;
    static Decoded Rasterize(const std::filesystem::path& file, int width, int height);
    // Uploads a decoded picture and keeps it under `key` (and on disk, when it was just
    // rasterized); null (reported once) when it could not be read. Runs on the drawing thread.
    Entry* Store(const Key& key, const std::filesystem::path& file, Decoded decoded);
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
    PictureDiskCache* _disk = nullptr;
    bool _prefetching = false;
    std::vector<Pending> _pending;  // noted while prefetching, in the order they were asked
};

}  // namespace Engine
