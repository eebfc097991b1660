#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace Engine {

// What a drawn component shares: its colour and whether the pointer can land on it.
class Graphic : public Component {
public:
    Color GetColor() const { return _color; }
    void SetColor(Color color);
    void SetAlpha(float alpha);
    // A pointer target takes taps inside its rectangle; decorations usually are not.
    bool IsPointerTarget() const { return _pointerTarget; }
    void SetPointerTarget(bool target);

protected:
    void MarkDrawDirty() const;

private:
    Color _color = Color::White();
    bool _pointerTarget = true;
};

}  // namespace Engine
