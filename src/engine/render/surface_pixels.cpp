#include "engine/render/surface_pixels.h"

#include <cstring>

namespace Engine {

std::vector<std::uint8_t> PackedRgbaPixels(SDL_Surface* surface) {
    if (surface == nullptr || surface->w <= 0 || surface->h <= 0) {
        return {};
    }
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
    if (rgba == nullptr) {
        return {};
    }
    const auto rowBytes = static_cast<std::size_t>(rgba->w) * 4;
    std::vector<std::uint8_t> pixels(rowBytes * static_cast<std::size_t>(rgba->h));
    SDL_LockSurface(rgba);
    for (int row = 0; row < rgba->h; ++row) {
        std::memcpy(pixels.data() + rowBytes * static_cast<std::size_t>(row),
                    static_cast<const std::uint8_t*>(rgba->pixels) + row * rgba->pitch, rowBytes);
    }
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return pixels;
}

SDL_Surface* ToPackedRgba(SDL_Surface* surface) {
    if (surface == nullptr) {
        return nullptr;
    }
    if (surface->format->format == SDL_PIXELFORMAT_RGBA32 && surface->pitch == surface->w * 4 &&
        !SDL_MUSTLOCK(surface)) {
        return surface;
    }
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(surface);
    // A new surface of four bytes a pixel has rows of exactly its width.
    if (rgba != nullptr && (rgba->pitch != rgba->w * 4 || SDL_MUSTLOCK(rgba))) {
        SDL_FreeSurface(rgba);
        return nullptr;
    }
    return rgba;
}

}  // namespace Engine
