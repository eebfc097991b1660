#include "engine/assets/picture_cache.h"

#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <vector>

#include "engine/assets/svg_header.h"
#include "engine/render/canvas_viewport.h"
#include "engine/render/surface_pixels.h"
#include "platform/assets/asset_store.h"
#include "platform/log.h"

namespace Engine {

namespace {

bool IsSvg(const std::filesystem::path& file) {
    return file.extension() == ".svg";
}

SDL_Surface* LoadSurface(const std::filesystem::path& file, int width, int height) {
    if (!IsSvg(file)) {
        return IMG_Load(file.string().c_str());
    }
    SDL_RWops* stream = SDL_RWFromFile(file.string().c_str(), "rb");
    if (stream == nullptr) {
        return nullptr;
    }
    SDL_Surface* surface = IMG_LoadSizedSVG_RW(stream, width, height);
    SDL_RWclose(stream);
    return surface;
}

// The size an SVG file declares, from the start of its text; empty when it does not say.
std::optional<std::pair<int, int>> DeclaredSvgSize(const std::filesystem::path& file) {
    // The root element comes first; a prolog or comment before it fits well within this.
    constexpr std::size_t headBytes = 16 * 1024;
    std::ifstream in(file, std::ios::binary);
    std::string head(headBytes, '\0');
    in.read(head.data(), static_cast<std::streamsize>(head.size()));
    head.resize(static_cast<std::size_t>(in.gcount()));
    return SvgHeader::DeclaredSize(head);
}

std::size_t PixelBytes(int width, int height) {
    return static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4u;
}

}  // namespace

PictureCache::PictureCache(Renderer& renderer, Resolver resolver, int capacity,
                           std::optional<std::size_t> byteBudget)
    : _renderer(renderer),
      _resolver(std::move(resolver)),
      _capacity(std::max(capacity, 1)),
      _byteBudget(byteBudget) {}

PictureCache::~PictureCache() {
    for (auto& [key, entry] : _entries) {
        _renderer.DestroyTexture(entry.picture.texture);
    }
}

std::size_t PictureCache::ByteBudget() const {
    if (_byteBudget) {
        return *_byteBudget;
    }
    const float scale = _renderer.PixelsPerCanvasUnit();
    const auto side = [scale](float canvasUnits) {
        return static_cast<std::size_t>(std::max(1L, std::lround(canvasUnits * scale)));
    };
    return side(CanvasViewport::CanvasWidth) * side(CanvasViewport::CanvasHeight) * 4u;
}

int PictureCache::QuantizeSize(int pixels) {
    if (pixels <= 32) {
        return std::max(pixels, 1);
    }
    // Eight steps per doubling, rounded up so a picture is never drawn blown up.
    const double steps = std::ceil(std::log2(static_cast<double>(pixels)) * 8.0 - 1e-9);
    return static_cast<int>(std::ceil(std::exp2(steps / 8.0)));
}

std::filesystem::path PictureCache::DefaultResolver(std::string_view logicalPath) {
    return Platform::AssetStore::PictureFile(logicalPath);
}

std::filesystem::path PictureCache::Resolve(std::string_view logicalPath) {
    try {
        return _resolver(logicalPath);
    } catch (const std::exception& error) {
        if (_reported.insert(std::string(logicalPath)).second) {
            Platform::Log::Warning("Picture " + std::string(logicalPath) +
                                   " is missing: " + error.what());
        }
        return {};
    }
}

std::pair<int, int> PictureCache::NaturalSize(std::string_view logicalPath) {
    const std::string key(logicalPath);
    if (const auto found = _naturalSizes.find(key); found != _naturalSizes.end()) {
        return found->second;
    }
    std::pair<int, int> size{0, 0};
    const std::filesystem::path file = Resolve(logicalPath);
    if (!file.empty()) {
        // An SVG says its size in its first line, which saves rasterizing it just to learn it.
        if (const auto declared = IsSvg(file) ? DeclaredSvgSize(file) : std::nullopt) {
            _naturalSizes[key] = *declared;
            return *declared;
        }
        // Without a size, SDL_image rasterizes an SVG at the size the file declares.
        if (SDL_Surface* surface = IMG_Load(file.string().c_str())) {
            size = {surface->w, surface->h};
            SDL_FreeSurface(surface);
        }
    }
    _naturalSizes[key] = size;
    return size;
}

void PictureCache::NextFrame() {
    ++_frame;
    // Sizes not asked for last frame can no longer be steady next frame.
    std::erase_if(_asked, [this](const auto& item) { return item.second.last + 1 < _frame; });
}

bool PictureCache::IsSteady(const Key& exact) {
    Run& run = _asked[exact];
    if (run.last + 1 < _frame || run.first == 0) {
        run.first = _frame;
    }
    run.last = _frame;
    return run.first + (SteadyFrames - 1) <= _frame;
}

PictureCache::Entry* PictureCache::NearbyEntry(const std::string& path, int width, int height) {
    const int widest = QuantizeSize(width);
    const int tallest = QuantizeSize(height);
    Entry* best = nullptr;
    for (auto it = _entries.lower_bound(Key{path, width, height});
         it != _entries.end() && std::get<0>(it->first) == path && std::get<1>(it->first) <= widest;
         ++it) {
        const int h = std::get<2>(it->first);
        if (h >= height && h <= tallest && best == nullptr) {
            best = &it->second;  // the smallest width that fits comes first
        }
    }
    return best;
}

bool PictureCache::HasAnyEntry(const std::string& path) const {
    const auto it = _entries.lower_bound(Key{path, 0, 0});
    return it != _entries.end() && std::get<0>(it->first) == path;
}

const Picture* PictureCache::Use(Entry& entry) {
    entry.lastUse = ++_uses;
    entry.lastFrame = _frame;
    return &entry.picture;
}

void PictureCache::EvictFor(std::size_t newBytes) {
    const std::size_t budget = ByteBudget();
    while (!_entries.empty()) {
        auto oldest = std::min_element(
            _entries.begin(), _entries.end(),
            [](const auto& a, const auto& b) { return a.second.lastUse < b.second.lastUse; });
        const bool overCount = static_cast<int>(_entries.size()) >= _capacity;
        // Textures of the frame being drawn stay over the budget (the next ones would only be
        // made again a frame later), never over the count.
        const bool overBytes =
            _bytes + newBytes > budget && (_frame == 0 || oldest->second.lastFrame != _frame);
        if (!overCount && !overBytes) {
            return;
        }
        _bytes -= PixelBytes(oldest->second.picture.width, oldest->second.picture.height);
        _renderer.DestroyTexture(oldest->second.picture.texture);
        _entries.erase(oldest);
    }
}

const Picture* PictureCache::Get(std::string_view logicalPath, int pixelWidth, int pixelHeight) {
    const std::string path(logicalPath);
    const Key exact{path, std::max(pixelWidth, 1), std::max(pixelHeight, 1)};
    // A PNG has one size; only SVG entries are keyed by the size they were drawn at.
    for (const Key& key : {exact, Key{path, 0, 0}}) {
        if (const auto found = _entries.find(key); found != _entries.end()) {
            IsSteady(exact);
            return Use(found->second);
        }
    }
    if (_reported.contains(path)) {
        return nullptr;
    }
    int width = std::get<1>(exact);
    int height = std::get<2>(exact);
    // A picture seen for the first time is most likely to stay as it is (a backdrop, a card):
    // it is made at its size at once rather than at a step and then once more.
    if (!IsSteady(exact) && HasAnyEntry(path)) {
        if (Entry* nearby = NearbyEntry(path, width, height)) {
            return Use(*nearby);
        }
        width = QuantizeSize(width);
        height = QuantizeSize(height);
    }
    const std::filesystem::path file = Resolve(logicalPath);
    if (file.empty()) {
        return nullptr;
    }
    // Room is made before the picture is decoded, not after: a new screen's full-screen
    // picture is then made while the last screen's pictures are already gone. An SVG is
    // rasterized within the size asked for.
    if (IsSvg(file)) {
        EvictFor(PixelBytes(width, height));
    }
    // The decoded pixels go up as they are; a full-screen picture is several megabytes, and
    // one copy fewer keeps the peak of loading it down.
    SDL_Surface* loaded = ToPackedRgba(LoadSurface(file, width, height));
    if (loaded == nullptr || loaded->w <= 0 || loaded->h <= 0) {
        SDL_FreeSurface(loaded);
        _reported.insert(path);
        Platform::Log::Warning("Picture " + path + " could not be read from " + file.string() +
                               ": " + IMG_GetError());
        return nullptr;
    }
    const int loadedWidth = loaded->w;
    const int loadedHeight = loaded->h;
    const Key key = IsSvg(file) ? Key{path, width, height} : Key{path, 0, 0};
    EvictFor(PixelBytes(loadedWidth, loadedHeight));
    const TextureId texture = _renderer.CreateTexture(
        loadedWidth, loadedHeight, static_cast<const std::uint8_t*>(loaded->pixels));
    SDL_FreeSurface(loaded);
    if (!texture.IsValid()) {
        return nullptr;
    }
    auto& entry = _entries[key];
    entry = {{texture, loadedWidth, loadedHeight}};
    _bytes += PixelBytes(loadedWidth, loadedHeight);
    return Use(entry);
}

}  // namespace Engine
