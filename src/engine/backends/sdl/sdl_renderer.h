#pragma once

#include <SDL.h>

#include <array>
#include <cstdint>
#include <map>
#include <unordered_map>
#include <vector>

#include "engine/backends/sdl/pixel_blender.h"
#include "engine/backends/sdl/quad_rasterizer.h"
#include "engine/backends/sdl/stretch_blitter.h"
#include "engine/render/canvas_viewport.h"
#include "engine/render/clip_stack.h"
#include "engine/render/renderer.h"

namespace Engine {

// The Renderer over an SDL_Renderer, shared by the window (accelerated) and the offscreen
// (software, on a surface) backends. Maps canvas units to the drawable's pixels with
// letterboxing; everything outside the canvas is left in the letterbox colour.
class SdlRenderer : public Renderer {
public:
    // `renderer` is not owned and must outlive this object. For SDL's software renderer,
    // `softwareTarget` is the surface it draws into: blends are then written straight into
    // its pixels, with the same results.
    explicit SdlRenderer(SDL_Renderer* renderer, SDL_Surface* softwareTarget = nullptr);
    ~SdlRenderer() override;
    SdlRenderer(const SdlRenderer&) = delete;
    SdlRenderer& operator=(const SdlRenderer&) = delete;

    void BeginFrame(Color clearColor) override;
    void EndFrame() override;
    void FillRect(const Rect& rect, Color color) override;
    void FillRoundedRect(const Rect& rect, float cornerRadius, Color color) override;
    void FillSoftRoundedRect(const Rect& rect, float cornerRadius, float blur, Color color,
                             const OpaqueCover* cover) override;
    void FillQuad(const Quad& quad, Color color) override;
    void FillQuads(std::span<const SolidQuad> quads) override;
    void DrawTexture(TextureId texture, const Quad& destination, Color tint,
                     const Rect* sourcePixels = nullptr) override;
    void DrawTexturedQuads(TextureId texture, std::span<const TexturedQuad> quads) override;
    void PushClip(const Rect& rect) override;
    void PopClip() override;
    TextureId CreateTexture(int width, int height, const std::uint8_t* rgbaPixels) override;
    bool UpdateTexture(TextureId texture, int x, int y, int width, int height,
                       const std::uint8_t* rgbaPixels) override;
    void DestroyTexture(TextureId texture) override;
    float PixelsPerCanvasUnit() const override { return _viewport.Scale(); }
    Vec2 SnapToPixel(Vec2 canvas) const override;

    // The mapping of the frame being drawn (or of the last one), for pointer positions.
    const CanvasViewport& Viewport() const { return _viewport; }
    // Re-reads the drawable's size; BeginFrame does this too, so a resize between frames is
    // picked up before anything is drawn.
    void RefreshViewport();

    // Whole rounded rectangles are kept as textures by (width, height, radius, feather in
    // 1/4 px, RGBA8 colour), least recently used first out beyond MaxShapes or once their
    // pixels pass MaxShapeBytes. The colour is in the pixels because the software renderer
    // blends an unmodulated texture several times faster. A row of tiles scaled together makes
    // a new size every frame, each asked for more than once: the byte limit keeps those from
    // filling the cache at large window sizes.
    static constexpr std::size_t MaxShapes = 128;
    static constexpr std::size_t MaxShapeBytes = 4u << 20;
    std::size_t ShapeCacheBytes() const { return _shapeBytes; }

private:
    struct Texture {
        SDL_Texture* texture = nullptr;  // owned
        int width = 0;
        int height = 0;
        bool opaque = false;  // every pixel's alpha is 255, so copies replace the target
    };

    SDL_Vertex Vertex(Vec2 canvas, Color color, float u, float v) const;
    void ApplyClip();
    // The part of a rounded rectangle that is solid for sure: two overlapping rectangles,
    // the shape's width less its corners and its height less its corners.
    struct SolidCross {
        SDL_Rect arms[2] = {};
        static SolidCross Of(SDL_Rect rect, int radius);
    };
    // `hidden`, when given, is covered later by an opaque shape, so nothing is drawn there.
    void DrawRoundedPixels(int x, int y, int width, int height, int radius, float feather,
                           Color color, const SolidCross* hidden);
    // The parts of `area` outside the crosses given, into _pieces.
    void SubtractHoles(const SDL_Rect& area, const SolidCross* first, const SolidCross* second);
    // A texture copy, or a fill in the current draw colour, left out where the crosses are.
    // `slice`: the texture is a nine-sliced shape, whose stretched slices blend as the whole
    // shape at its own size would.
    void CopyAround(SDL_Texture* texture, PixelTint tint, const SDL_Rect& source,
                    const SDL_Rect& destination, const SolidCross* first, const SolidCross* second,
                    bool slice = false);
    void FillAround(const SDL_Rect& area, Color color, const SolidCross* first,
                    const SolidCross* second);
    // A copy of texture pixels multiplied by the tint, clipped, blended. `opaque`: the
    // texture's pixels are all opaque.
    void Copy(SDL_Texture* texture, PixelTint tint, const SDL_Rect& source,
              const SDL_Rect& destination, bool slice = false, bool opaque = false);
    SDL_Texture* NewTexture(int width, int height);
    // A turned or sheared quad of texels drawn straight into the software target.
    void DrawTurned(const Quad& destination, const TexelRect& source, Color tint);
    // The surface's pixels, the current clip and the rows still to be written, for the
    // rasterizer and the stretcher.
    PixelSurface TargetSurface();
    // A scaled copy into the software target, filtered linearly; false when the texture's
    // pixels cannot be read, for SDL to do it.
    bool Stretch(SDL_Texture* texture, PixelTint tint, const SDL_Rect& source,
                 const SDL_Rect& destination);
    std::uint32_t* TargetRow(int y) const;
    // Writes the rows of the software target still waiting for their clear or their
    // full-width fill, before SDL draws (it knows nothing of them); our own drawing writes
    // a row's put-off colour right before it draws on those pixels, and not at all under
    // what it replaces outright.
    void FinishClear();
    // The cached mask texture for a corner and its size (CornerMask::Size), or null.
    SDL_Texture* CornerTexture(int radius, float feather, int& size);

    SDL_Renderer* _renderer;
    SDL_Surface* _target = nullptr;   // not owned; the software renderer's surface, when known
    SDL_Rect _pixelClip{0, 0, 0, 0};  // the clip in the target's pixels
    // The frame's clear of the software target, and opaque fills across its whole width (the
    // screens' skies and backgrounds, a band of rows each), are put off: each pixel is written
    // once, with the last such colour of its row, right before something else draws on it, and
    // never under an opaque card or panel that replaces it. A row that is then blended over
    // (light rays over the sky) is still in the cache.
    bool _clearPending = false;
    PutOffRows _putOff;
    bool _software = false;  // SDL's software renderer, which favours copies over triangles
    CanvasViewport _viewport;
    ClipStack _clips;  // canvas units
    std::unordered_map<std::uint32_t, Texture> _textures;
    std::uint32_t _nextTexture = 1;
    struct Shape {
        SDL_Texture* texture = nullptr;  // owned; null until the size was asked for twice
        int padding = 0;
        // Pixels of each corner slice when the texture is nine-sliced (corners, then one
        // column and one row of the straight parts); 0 when it holds the whole shape.
        int sliceCorner = 0;
        std::uint64_t lastUse = 0;
        std::size_t bytes = 0;  // of the texture's pixels
    };
    // A whole-shape texture, its colour baked in, for a shape drawn before; null to draw it
    // in pieces.
    const Shape* ShapeTexture(int width, int height, int radius, float feather, Color color);

    std::map<std::array<std::uint32_t, 5>, Shape> _shapes;
    std::size_t _shapeBytes = 0;
    std::uint64_t _shapeUses = 0;
    // Corner masks by (radius px, feather in 1/4 px); the entry's width is the mask's side.
    // A shadow whose size is animated asks for a new radius each frame, so the least
    // recently used go once their pixels pass MaxCornerBytes.
    struct Corner {
        Texture mask;
        std::uint64_t lastUse = 0;
    };
    static constexpr std::size_t MaxCornerBytes = 4u << 20;
    std::map<std::pair<int, int>, Corner> _corners;
    std::size_t _cornerBytes = 0;
    std::uint64_t _cornerUses = 0;
    QuadRasterizer _rasterizer;
    std::vector<SolidCorners> _solidRun;  // FillQuads' turned quads waiting to be drawn together
    StretchBlitter _stretcher;
    std::vector<SDL_Rect> _pieces;      // scratch of SubtractHoles
    std::vector<SDL_Vertex> _vertices;  // scratch, reused between batches
    std::vector<int> _indices;
};

}  // namespace Engine
