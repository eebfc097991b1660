#pragma once

#include <SDL.h>

#include <filesystem>
#include <memory>

#include "engine/backends/backend.h"
#include "engine/backends/sdl/sdl_renderer.h"

namespace Engine {

// Renders the same frames as the window into memory, with SDL's software renderer on a
// surface and no video subsystem (no display, no GL stack), and writes PNG screenshots.
class OffscreenBackend : public Backend {
public:
    // Throws std::runtime_error with SDL's message when the surface or renderer cannot be made.
    OffscreenBackend(int pixelWidth = 540, int pixelHeight = 960);
    ~OffscreenBackend() override;
    OffscreenBackend(const OffscreenBackend&) = delete;
    OffscreenBackend& operator=(const OffscreenBackend&) = delete;

    Renderer& GetRenderer() override { return *_renderer; }
    std::vector<InputEvent> PollEvents() override { return {}; }
    void Present() override;

    // Writes the last finished frame. Returns false and logs a warning naming the file when
    // it cannot be written.
    bool SaveScreenshot(const std::filesystem::path& file) const;
    // The pixel at x, y (top-left origin) of the last finished frame, for tests.
    Color PixelAt(int x, int y) const;
    int Width() const { return _surface->w; }
    int Height() const { return _surface->h; }

private:
    SDL_Surface* _surface = nullptr;       // owned
    SDL_Renderer* _sdlRenderer = nullptr;  // owned
    std::unique_ptr<SdlRenderer> _renderer;
};

}  // namespace Engine
