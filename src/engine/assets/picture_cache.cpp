#include "engine/assets/picture_cache.h"

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <fstream>
#include <thread>
#include <vector>

#include "engine/assets/sdl_image.h"
#include "engine/assets/svg_header.h"
#include "engine/render/canvas_viewport.h"
#include "engine/render/surface_pixels.h"
#include "platform/assets/asset_store.h"
#include "platform/background/background_task.h"
#include "platform/log.h"

namespace Engine {

namespace {

bool IsSvg(const std::filesystem::path& file) {
    return file.extension() == ".svg";
}

SDL_Surface* LoadSurface(const std::filesystem::path& file, int width, int height) {
    if (!IsSvg(file)) {
        return SdlImage::Load(file.string().c_str());
    }
    SDL_RWops* stream = SDL_RWFromFile(file.string().c_str(), "rb");
    if (stream == nullptr) {
        return nullptr;
    }
    SDL_Surface* surface = SdlImage::LoadSizedSvg(stream, width, height);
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

// Runs work(0) ... work(count - 1) on the calling thread and up to three more; returns when
// all are done. Each index runs exactly once.
void ForEachSideBySide(std::size_t count, const std::function<void(std::size_t)>& work) {
    constexpr std::size_t MaxHelpers = 3;
    std::atomic<std::size_t> next{0};
    const auto take = [&] {
        for (std::size_t i = next++; i < count; i = next++) {
            work(i);
        }
    };
    const std::size_t cores = std::max(1u, std::thread::hardware_concurrency());
    const std::size_t helpers = Platform::BackgroundTask::RunsOnAThread
                                    ? std::min({MaxHelpers, cores - 1, count > 0 ? count - 1 : 0})
                                    : 0;
    std::vector<Platform::BackgroundTask> tasks;
    tasks.reserve(helpers);
    for (std::size_t h = 0; h < helpers; ++h) {
        tasks.push_back(Platform::BackgroundTask::Start(take));
    }
    take();
    for (Platform::BackgroundTask& task : tasks) {
        task.Wait();
    }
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
    const std::size_t screenful =
        side(CanvasViewport::CanvasWidth) * side(CanvasViewport::CanvasHeight) * 4u;
    return std::min(screenful, MaxDefaultByteBudget);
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
        if (SDL_Surface* surface = SdlImage::Load(file.string().c_str())) {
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
    const Key key = IsSvg(file) ? Key{path, width, height} : Key{path, 0, 0};
    if (_prefetching) {
        const bool noted = std::any_of(_pending.begin(), _pending.end(),
                                       [&](const Pending& pending) { return pending.key == key; });
        if (!noted) {
            _pending.push_back({key, file});
        }
        return nullptr;
    }
    // Room is made before the picture is decoded, not after: a new screen's full-screen
    // picture is then made while the last screen's pictures are already gone. An SVG is
    // rasterized within the size asked for.
    if (IsSvg(file)) {
        EvictFor(PixelBytes(width, height));
    }
    Entry* entry = Store(key, file, Decode(file, width, height));
    return entry != nullptr ? Use(*entry) : nullptr;
}

PictureCache::Decoded PictureCache::Decode(const std::filesystem::path& file, int width,
                                           int height) const {
    if (std::optional<Decoded> kept = FindKept(file, width, height)) {
        return std::move(*kept);
    }
    return Rasterize(file, width, height);
}

std::optional<PictureCache::Decoded> PictureCache::FindKept(const std::filesystem::path& file,
                                                            int width, int height) const {
    if (_disk == nullptr || !IsSvg(file)) {
        return std::nullopt;
    }
    std::optional<PictureDiskCache::Pixels> kept = _disk->Find(file, width, height);
    if (!kept) {
        return std::nullopt;
    }
    Decoded decoded;
    decoded.pixels = std::move(kept->rgba);
    decoded.width = kept->width;
    decoded.height = kept->height;
    decoded.fromDisk = true;
    return decoded;
}

PictureCache::Decoded PictureCache::Rasterize(const std::filesystem::path& file, int width,
                                              int height) {
    Decoded decoded;
    // The surface goes to the drawing thread as it is: packing it here would read SDL's
    // shared pixel format beside other threads making surfaces.
    decoded.surface.reset(LoadSurface(file, width, height));
    if (decoded.surface != nullptr) {
        decoded.width = decoded.surface->w;
        decoded.height = decoded.surface->h;
    } else {
        // SDL keeps its error per thread: read it on the thread that decoded.
        decoded.error = SDL_GetError();
    }
    return decoded;
}

void PictureCache::SurfaceFree::operator()(SDL_Surface* surface) const {
    SDL_FreeSurface(surface);
}

PictureCache::Entry* PictureCache::Store(const Key& key, const std::filesystem::path& file,
                                         Decoded decoded) {
    const std::string& path = std::get<0>(key);
    const auto unreadable = [&]() -> Entry* {
        _reported.insert(path);
        Platform::Log::Warning("Picture " + path + " could not be read from " + file.string() +
                               ": " + decoded.error);
        return nullptr;
    };
    if (decoded.surface == nullptr && decoded.pixels.empty()) {
        return unreadable();
    }
    // Room is made first; then the surface is packed and freed before the upload, so a
    // full-screen picture (several megabytes) is held twice at most on its way to a texture.
    EvictFor(PixelBytes(decoded.width, decoded.height));
    if (decoded.surface != nullptr) {
        decoded.pixels = PackedRgbaPixels(decoded.surface.get());
        decoded.surface.reset();
        if (decoded.pixels.empty()) {
            decoded.error = SDL_GetError();
            return unreadable();
        }
    }
    const TextureId texture =
        _renderer.CreateTexture(decoded.width, decoded.height, decoded.pixels.data());
    if (!texture.IsValid()) {
        return nullptr;
    }
    auto& entry = _entries[key];
    entry = {{texture, decoded.width, decoded.height}};
    _bytes += PixelBytes(decoded.width, decoded.height);
    if (_disk != nullptr && IsSvg(file) && !decoded.fromDisk) {
        _disk->Keep(file, std::get<1>(key), std::get<2>(key),
                    {std::move(decoded.pixels), decoded.width, decoded.height});
    }
    return &entry;
}

void PictureCache::BeginPrefetch() {
    _prefetching = true;
    _pending.clear();
}

void PictureCache::FinishPrefetch() {
    _prefetching = false;
    const std::vector<Pending> pending = std::move(_pending);
    _pending.clear();
    std::vector<Decoded> decoded(pending.size());
    // What the disk keeps is read here at once: a helper thread would cost more to start.
    std::vector<std::size_t> toRasterize;
    for (std::size_t i = 0; i < pending.size(); ++i) {
        const Key& key = pending[i].key;
        if (std::optional<Decoded> kept =
                FindKept(pending[i].file, std::get<1>(key), std::get<2>(key))) {
            decoded[i] = std::move(*kept);
        } else {
            toRasterize.push_back(i);
        }
    }
    // The largest first: rasterizing takes about as long as the picture has pixels, and the
    // small ones then fill in beside it.
    std::stable_sort(toRasterize.begin(), toRasterize.end(), [&](std::size_t a, std::size_t b) {
        return PixelBytes(std::get<1>(pending[a].key), std::get<2>(pending[a].key)) >
               PixelBytes(std::get<1>(pending[b].key), std::get<2>(pending[b].key));
    });
    ForEachSideBySide(toRasterize.size(), [&](std::size_t n) {
        const Pending& picture = pending[toRasterize[n]];
        decoded[toRasterize[n]] =
            Rasterize(picture.file, std::get<1>(picture.key), std::get<2>(picture.key));
    });
    // Uploaded in the order they were asked for, as drawing them one by one would.
    for (std::size_t i = 0; i < pending.size(); ++i) {
        if (Entry* entry = Store(pending[i].key, pending[i].file, std::move(decoded[i]))) {
            Use(*entry);
        }
    }
}

}  // namespace Engine
