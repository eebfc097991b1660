#include "engine/draw/dry_run_renderer.h"

namespace Engine {

TextureId DryRunRenderer::CreateTexture(int width, int height, const std::uint8_t* rgbaPixels) {
    return _real.CreateTexture(width, height, rgbaPixels);
}

bool DryRunRenderer::UpdateTexture(TextureId texture, int x, int y, int width, int height,
                                   const std::uint8_t* rgbaPixels) {
    return _real.UpdateTexture(texture, x, y, width, height, rgbaPixels);
}

void DryRunRenderer::DestroyTexture(TextureId texture) {
    _real.DestroyTexture(texture);
}

float DryRunRenderer::PixelsPerCanvasUnit() const {
    return _real.PixelsPerCanvasUnit();
}

Vec2 DryRunRenderer::SnapToPixel(Vec2 canvas) const {
    return _real.SnapToPixel(canvas);
}

}  // namespace Engine
