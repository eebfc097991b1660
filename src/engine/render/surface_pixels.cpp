#include "engine/render/surface_pixels.h"

#include <cstring>

namespace Engine {

namespace {

// Copies the rows of an RGBA8 surface without their padding.
std::vector<std::uint8_t> PackedRows(SDL_Surface* rgba) {
    const auto rowBytes = static_cast<std::size_t>(rgba->w) * 4;
    std::vector<std::uint8_t> pixels(rowBytes * static_cast<std::size_t>(rgba->h));
    SDL_LockSurface(rgba);
    for (int row = 0; row < rgba->h; ++row) {
        std::memcpy(pixels.data() + rowBytes * static_cast<std::size_t>(row),
                    static_cast<const std::uint8_t*>(rgba->pixels) + row * rgba->pitch, rowBytes);
    }
    SDL_UnlockSurface(rgba);
    return pixels;
}

}  // namespace

std::vector<std::uint8_t> PackedRgbaPixels(SDL_Surface* surface) {
    if (surface == nullptr || surface->w <= 0 || surface->h <= 0) {
        return {};
    }
    // SDL_image rasterizes SVG pictures as RGBA8 already: those are copied as they are, so a
    // full-screen picture is not held a third time while it is converted.
    if (surface->format->format == SDL_PIXELFORMAT_RGBA32) {
        return PackedRows(surface);
    }
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
    if (rgba == nullptr) {
        return {};
    }
    std::vector<std::uint8_t> pixels = PackedRows(rgba);
    SDL_FreeSurface(rgba);
    return pixels;
}

}  // namespace Engine
