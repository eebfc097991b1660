#pragma once

#include <SDL.h>

#include <cstdint>
#include <vector>

namespace Engine {

// The surface's pixels as tightly packed RGBA8 rows (row 0 at the top), the form
// Renderer::CreateTexture takes, whatever the surface's own format and row padding.
// Empty when the surface is null or cannot be converted.
std::vector<std::uint8_t> PackedRgbaPixels(SDL_Surface* surface);

}  // namespace Engine
