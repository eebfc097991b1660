#pragma once

#include <SDL.h>

#include <cstdint>
#include <vector>

namespace Engine {

// The surface's pixels as tightly packed RGBA8 rows (row 0 at the top), the form
// Renderer::CreateTexture takes, whatever the surface's own format and row padding.
// Empty when the surface is null or cannot be converted.
std::vector<std::uint8_t> PackedRgbaPixels(SDL_Surface* surface);

// Takes the surface and gives back one whose pixels are tightly packed RGBA8 rows: the same
// surface when they already are (as SDL_image rasterizes SVG pictures), so a picture on its
// way to a texture is not copied once more, else a converted one, the given one freed. Null
// when the surface is null or cannot be converted. The caller frees the result.
SDL_Surface* ToPackedRgba(SDL_Surface* surface);

}  // namespace Engine
