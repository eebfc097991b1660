#pragma once

#include "engine/render/renderer.h"

namespace Engine {

// Stands in for a real renderer while a frame is walked without drawing it: every draw call
// is dropped, and the questions a drawing asks (pixels per canvas unit, pixel snapping) get
// the real renderer's answers, so everything sized from them comes out as in the real frame.
// Textures are the real renderer's.
class DryRunRenderer : public Renderer {
public:
    // `real` must outlive this renderer.
    explicit DryRunRenderer(Renderer& real) : _real(real) {}

    void BeginFrame(Color) override {}
    void EndFrame() override {}
    void FillRect(const Rect&, Color) override {}
    void FillRoundedRect(const Rect&, float, Color) override {}
    void FillSoftRoundedRect(const Rect&, float, float, Color, const OpaqueCover*) override {}
    void FillQuad(const Quad&, Color) override {}
    void DrawTexture(TextureId, const Quad&, Color, const Rect*) override {}
    void DrawTexturedQuads(TextureId, std::span<const TexturedQuad>) override {}
    void PushClip(const Rect&) override {}
    void PopClip() override {}

    TextureId CreateTexture(int width, int height, const std::uint8_t* rgbaPixels) override;
    bool UpdateTexture(TextureId texture, int x, int y, int width, int height,
                       const std::uint8_t* rgbaPixels) override;
    void DestroyTexture(TextureId texture) override;
    float PixelsPerCanvasUnit() const override;
    Vec2 SnapToPixel(Vec2 canvas) const override;

private:
    Renderer& _real;
};

}  // namespace Engine
