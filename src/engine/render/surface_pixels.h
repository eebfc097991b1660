#pragma once

#include <SDL.h>

#include <cstdint>
#include <vector>

namespace Engine {

// The surface's pixels as tightly packed RGBA8 rows (row 0 at the top), the form
// Renderer::CreateTexture takes, whatever the surface's own format and row padding.
// Empty when the surface is null or cannot be converted. It reads the surface's pixel format,
// which SDL shares between surfaces and sets up under a lock the thread checker cannot see:
// call it on the thread that draws, once helper threads that made surfaces have finished.
std::vector<std::uint8_t> PackedRgbaPixels(SDL_Surface* surface);

}  // namespace Engine
