#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "engine/core/math.h"

namespace Engine {

// A picture that a backend has uploaded; ids are owned by the renderer that issued them.
struct TextureId {
    std::uint32_t value = 0;
    constexpr bool IsValid() const { return value != 0; }
    friend constexpr bool operator==(TextureId, TextureId) = default;
};

// A quad in canvas units with its four corners, for rotated or skewed pictures and glyphs.
struct Quad {
    Vec2 bottomLeft;
    Vec2 topLeft;
    Vec2 topRight;
    Vec2 bottomRight;

    static constexpr Quad FromRect(const Rect& r) {
        return {{r.x, r.y},
                {r.x, r.y + r.height},
                {r.x + r.width, r.y + r.height},
                {r.x + r.width, r.y}};
    }
    // The smallest upright rectangle holding the four corners.
    Rect Bounds() const;
    // True when the quad is an unrotated rectangle, which backends draw on a faster path.
    constexpr bool IsAxisAligned() const {
        return bottomLeft.x == topLeft.x && topRight.x == bottomRight.x &&
               bottomLeft.y == bottomRight.y && topLeft.y == topRight.y &&
               bottomLeft.x <= bottomRight.x && bottomLeft.y <= topLeft.y;
    }
};

// One textured quad of a batch: a glyph of a run, a particle.
struct TexturedQuad {
    Quad destination;
    Rect sourcePixels;  // texture pixels, row 0 at the top
    Color color;
};

// One solid quad of a batch: a ray of a sky.
struct SolidQuad {
    Quad quad;
    Color color;
};

// An opaque rounded rectangle, in canvas units, that is drawn right over a shadow: the part
// of the shadow it hides need not be drawn at all.
struct OpaqueCover {
    Rect rect;
    float cornerRadius = 0.0f;
};

// The drawing surface the views use. Coordinates are canvas units (1080 x 1920, origin
// bottom-left, y up); a backend maps them to its pixels. A backend restores any state it
// changes, so callers never see clipping or blend modes leak between draws. Every colour is
// straight alpha and blended over what is already drawn.
class Renderer {
public:
    virtual ~Renderer() = default;

    virtual void BeginFrame(Color clearColor) = 0;
    virtual void EndFrame() = 0;

    virtual void FillRect(const Rect& rect, Color color) = 0;
    // Corner radius in canvas units; 0 draws a sharp rectangle. Edges are anti-aliased.
    virtual void FillRoundedRect(const Rect& rect, float cornerRadius, Color color) = 0;
    // A blurred rounded rectangle, for soft drop shadows: the shape fades out over `blur`
    // canvas units centred on its outline. With a cover (the card the shadow lies under), a
    // backend may leave out what the cover will hide; the frame looks the same either way.
    virtual void FillSoftRoundedRect(const Rect& rect, float cornerRadius, float blur, Color color,
                                     const OpaqueCover* cover) = 0;
    // A solid quad of any orientation (confetti pieces, bars across buttons).
    virtual void FillQuad(const Quad& quad, Color color) = 0;
    // Many solid quads in one call, as FillQuad draws them one after another. A backend may
    // draw them together, much faster for large thin ones crossing each other's rows.
    virtual void FillQuads(std::span<const SolidQuad> quads) {
        for (const SolidQuad& piece : quads) {
            FillQuad(piece.quad, piece.color);
        }
    }
    // Draws the whole texture (or the source sub-rectangle, in texture pixels, when given)
    // into the quad, multiplied by tint.
    virtual void DrawTexture(TextureId texture, const Quad& destination, Color tint,
                             const Rect* sourcePixels = nullptr) = 0;
    // Many pieces of one texture in a single call: the glyphs of a text run, particles.
    virtual void DrawTexturedQuads(TextureId texture, std::span<const TexturedQuad> quads) = 0;

    // Clip rectangles nest; a pushed clip is intersected with the current one.
    virtual void PushClip(const Rect& rect) = 0;
    virtual void PopClip() = 0;

    // Uploads RGBA8 pixels (row 0 at the top); returns an invalid id on failure. Null pixels
    // leave the contents undefined, for textures filled piece by piece with UpdateTexture.
    virtual TextureId CreateTexture(int width, int height, const std::uint8_t* rgbaPixels) = 0;
    // Replaces a sub-rectangle of a texture (x, y in pixels from the top-left), for atlases
    // that grow as glyphs are first used. Returns false when the id or the area is invalid.
    virtual bool UpdateTexture(TextureId texture, int x, int y, int width, int height,
                               const std::uint8_t* rgbaPixels) = 0;
    virtual void DestroyTexture(TextureId texture) = 0;

    // Size of the drawable in device pixels, for rasterizing pictures at their drawn size.
    virtual float PixelsPerCanvasUnit() const = 0;
    // The canvas point of the device pixel corner nearest to a canvas point. Text runs start
    // there, so glyph bitmaps land on whole pixels and are copied, not resampled.
    virtual Vec2 SnapToPixel(Vec2 canvas) const = 0;
};

}  // namespace Engine
