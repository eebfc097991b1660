#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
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
// PNG files are loaded once at their own size. Sizes are rounded up to steps of about 9 %,
// so a picture whose size is animated reuses a few textures instead of making one a frame;
// the least recently used textures go once more than `capacity` are alive.
class PictureCache {
public:
    // Turns a logical path ("UI/tile") into a file; throws Platform::AssetNotFoundError.
    using Resolver = std::function<std::filesystem::path(std::string_view)>;

    // `renderer` must outlive the cache.
    explicit PictureCache(Renderer& renderer, Resolver resolver = DefaultResolver,
                          int capacity = 256);
    ~PictureCache();
    PictureCache(const PictureCache&) = delete;
    PictureCache& operator=(const PictureCache&) = delete;

    // The picture for drawing at about pixelWidth x pixelHeight, or null when it is missing
    // or unreadable; that is reported once per path as a warning naming it.
    const Picture* Get(std::string_view logicalPath, int pixelWidth, int pixelHeight);
    // The picture's own size (an SVG's declared size), for keeping its aspect ratio; 0 x 0
    // when it cannot be read.
    std::pair<int, int> NaturalSize(std::string_view logicalPath);

    int TextureCount() const { return static_cast<int>(_entries.size()); }
    // Rounds a drawn size up to the step the cache rasterizes at.
    static int QuantizeSize(int pixels);

    // The asset store's picture lookup ("<path>.svg", then ".png"; emoji names through the
    // emoji table).
    static std::filesystem::path DefaultResolver(std::string_view logicalPath);

private:
    struct Entry {
        Picture picture;
        std::uint64_t lastUse = 0;
    };
    using Key = std::tuple<std::string, int, int>;

    std::filesystem::path Resolve(std::string_view logicalPath);
    void EvictIfFull();

    Renderer& _renderer;
    Resolver _resolver;
    int _capacity;
    std::uint64_t _uses = 0;
    std::map<Key, Entry> _entries;
    std::map<std::string, std::pair<int, int>> _naturalSizes;
    std::set<std::string> _reported;  // paths already warned about
};

}  // namespace Engine
