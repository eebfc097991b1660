#include "engine/render/canvas_viewport.h"

#include <algorithm>

namespace Engine {

CanvasViewport::CanvasViewport(int pixelWidth, int pixelHeight)
    : _pixelWidth(std::max(pixelWidth, 1)), _pixelHeight(std::max(pixelHeight, 1)) {
    const float width = static_cast<float>(_pixelWidth);
    const float height = static_cast<float>(_pixelHeight);
    _scale = std::min(width / CanvasWidth, height / CanvasHeight);
    _pixelCanvasWidth = CanvasWidth * _scale;
    _pixelCanvasHeight = CanvasHeight * _scale;
    _offsetX = (width - _pixelCanvasWidth) * 0.5f;
    _offsetY = (height - _pixelCanvasHeight) * 0.5f;
}

Vec2 CanvasViewport::CanvasToPixel(Vec2 canvas) const {
    return {_offsetX + canvas.x * _scale, _offsetY + (CanvasHeight - canvas.y) * _scale};
}

Vec2 CanvasViewport::PixelToCanvas(Vec2 pixel) const {
    return {(pixel.x - _offsetX) / _scale, CanvasHeight - (pixel.y - _offsetY) / _scale};
}

Rect CanvasViewport::CanvasRectToPixels(const Rect& canvas) const {
    const Vec2 topLeft = CanvasToPixel({canvas.x, canvas.y + canvas.height});
    return {topLeft.x, topLeft.y, canvas.width * _scale, canvas.height * _scale};
}

Rect CanvasViewport::PixelRectToCanvas(const Rect& pixels) const {
    const Vec2 bottomLeft = PixelToCanvas({pixels.x, pixels.y + pixels.height});
    return {bottomLeft.x, bottomLeft.y, pixels.width / _scale, pixels.height / _scale};
}

Vec2 CanvasViewport::WindowPointToCanvas(Vec2 windowPoint, int windowWidth,
                                         int windowHeight) const {
    const float toPixelsX =
        static_cast<float>(_pixelWidth) / static_cast<float>(std::max(windowWidth, 1));
    const float toPixelsY =
        static_cast<float>(_pixelHeight) / static_cast<float>(std::max(windowHeight, 1));
    return PixelToCanvas({windowPoint.x * toPixelsX, windowPoint.y * toPixelsY});
}

}  // namespace Engine
