#include "engine/ui/graphic.h"

#include "engine/core/engine_loop.h"

namespace Engine {

void Graphic::MarkDrawDirty() const {
    Loop().MarkDrawDirty();
}

void Graphic::SetColor(Color color) {
    if (color == _color) {
        return;
    }
    _color = color;
    MarkDrawDirty();
}

void Graphic::SetAlpha(float alpha) {
    Color color = _color;
    color.a = alpha;
    SetColor(color);
}

void Graphic::SetPointerTarget(bool target) {
    _pointerTarget = target;
}

}  // namespace Engine
