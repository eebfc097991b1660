#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/render/drawable.h"
#include "game/screens/behaviours/scenery_style.h"

namespace zib::screens {

// The sky of a backdrop, filling its node. The gradient is filled band by band with opaque
// colours, one band per shade, and rays are solid triangles, so nothing full-screen is
// rasterized or kept as a picture; only the pieces and dots are pictures, drawn where they are.
class Sky : public Engine::Component, public Engine::Drawable {
public:
    // Rows of device pixels that take one colour of the gradient.
    struct Band {
        int firstRow = 0;  // from the top
        int rowCount = 0;
        Engine::Color color;
    };

    const SkyLook& Look() const { return _look; }
    void SetLook(SkyLook look) { _look = std::move(look); }

    void Draw(Engine::DrawContext& context) const override;

    // The gradient over `rows` pixel rows in bands of equal 8-bit colour, top first, shaded
    // as the picture rasterizer shades a gradient: 256 steps from `top` to `bottom`, each row
    // taking the step at its centre.
    static std::vector<Band> Bands(Engine::Color top, Engine::Color bottom, int rows);

private:
    void DrawRays(Engine::DrawContext& context, const Engine::Rect& local,
                  float pixelsPerLocal) const;
    void DrawPieces(Engine::DrawContext& context, const Engine::Rect& local,
                    float pixelsPerLocal) const;
    void DrawDots(Engine::DrawContext& context, const Engine::Rect& local,
                  float pixelsPerLocal) const;

    SkyLook _look;
};

}  // namespace zib::screens
