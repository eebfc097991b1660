#pragma once

#include <string>

#include "engine/core/affine.h"
#include "engine/render/renderer.h"

namespace Engine {

class GlyphAtlas;
class PictureCache;

// What a component needs to draw itself during the draw pass.
struct DrawContext {
    Renderer& renderer;
    GlyphAtlas* glyphs = nullptr;      // null: texts lay out but draw no glyphs
    PictureCache* pictures = nullptr;  // null: pictures are skipped
    TextureId white;                   // 1 x 1 white texture, for batches of solid quads
    Affine2 localToWorld;              // the node's own space to canvas units
    float alpha = 1.0f;                // opacity of the groups above, to multiply in
};

// A quad of a node's own space in canvas units.
inline Quad MapQuad(const Affine2& map, const Quad& q) {
    return {map.Apply(q.bottomLeft), map.Apply(q.topLeft), map.Apply(q.topRight),
            map.Apply(q.bottomRight)};
}

// A component that draws something other than the engine's Image and Text: rich text,
// particles, shadows. The draw pass finds it on active nodes and calls it in tree order,
// sorted by drawing layer.
class Drawable {
public:
    virtual ~Drawable() = default;
    virtual void Draw(DrawContext& context) const = 0;
    // A drawing layer of its own (particles), or empty to use the node's.
    virtual const std::string& SortingLayerName() const {
        static const std::string none;
        return none;
    }
};

}  // namespace Engine
