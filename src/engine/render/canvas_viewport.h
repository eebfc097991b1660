#pragma once

#include "engine/core/math.h"

namespace Engine {

// Where the 1080 x 1920 canvas lands in a drawable of any size: scaled uniformly to fit and
// centred, with bars on the sides that are too long (letterboxing). Pixels have their origin
// at the top-left with y down, as SDL's are; canvas units have theirs at the bottom-left, y up.
class CanvasViewport {
public:
    static constexpr float CanvasWidth = 1080.0f;
    static constexpr float CanvasHeight = 1920.0f;

    CanvasViewport() = default;
    CanvasViewport(int pixelWidth, int pixelHeight);

    float Scale() const { return _scale; }  // pixels per canvas unit
    // The canvas area in pixels (x, y of its top-left corner).
    Rect CanvasPixels() const {
        return {_offsetX, _offsetY, _pixelCanvasWidth, _pixelCanvasHeight};
    }

    Vec2 CanvasToPixel(Vec2 canvas) const;
    Vec2 PixelToCanvas(Vec2 pixel) const;
    // A canvas rectangle (bottom-left origin) as a pixel rectangle (top-left origin).
    Rect CanvasRectToPixels(const Rect& canvas) const;
    // A pixel rectangle (top-left origin) as a canvas rectangle (bottom-left origin).
    Rect PixelRectToCanvas(const Rect& pixels) const;
    // A pointer position in window coordinates as canvas units. On high-DPI screens the
    // window is measured in points while drawing happens in pixels, so the position is first
    // scaled by the ratio of the two sizes.
    Vec2 WindowPointToCanvas(Vec2 windowPoint, int windowWidth, int windowHeight) const;
    int PixelWidth() const { return _pixelWidth; }
    int PixelHeight() const { return _pixelHeight; }

private:
    int _pixelWidth = 540;
    int _pixelHeight = 960;
    float _scale = 0.5f;
    float _offsetX = 0.0f;
    float _offsetY = 0.0f;
    float _pixelCanvasWidth = CanvasWidth * 0.5f;
    float _pixelCanvasHeight = CanvasHeight * 0.5f;
};

}  // namespace Engine
