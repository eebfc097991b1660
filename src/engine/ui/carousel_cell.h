#pragma once

#include "engine/core/component.h"

namespace Engine {

// One card of a Carousel. The carousel tells it where it stands: 0.5 is the centre of the
// view, and neighbours are one cell interval apart. By default the cell slides along x with
// its position and hides when well outside the view; a subclass may pose itself otherwise
// (scale, fade, tilt).
class CarouselCell : public Component {
public:
    int Index() const { return _index; }
    float Position() const { return _position; }

    virtual void UpdatePosition(float position);

private:
    friend class Carousel;
    int _index = 0;
    float _position = 0.0f;
};

}  // namespace Engine
