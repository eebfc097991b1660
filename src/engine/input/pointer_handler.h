#pragma once

#include "engine/core/math.h"

namespace Engine {

class Node;

struct PointerEventData {
    int pointerId = 0;
    Vec2 position;       // canvas units
    Vec2 pressPosition;  // canvas units, where the press began
    Vec2 delta;          // canvas units moved since the previous event of this pointer
};

// Mixed into a component that reacts to the pointer. The input system finds handlers by
// walking up from the node under the pointer, and delivers nothing to a handler that is
// disabled, on an inactive node, or not interactable (its own switch or a canvas group's).
class PointerHandler {
public:
    virtual ~PointerHandler() = default;

    virtual void OnPointerDown(const PointerEventData&) {}
    // After a press: on release, or when a drag taken by another handler cancels the press.
    virtual void OnPointerUp(const PointerEventData&) {}
    // Released over the node it was pressed on, without a drag in between.
    virtual void OnPointerClick(const PointerEventData&) {}
    virtual void OnBeginDrag(const PointerEventData&) {}
    virtual void OnDrag(const PointerEventData&) {}
    virtual void OnEndDrag(const PointerEventData&) {}

    // Takes presses (buttons) and/or drags (scroll views).
    virtual bool HandlesPress() const { return true; }
    virtual bool HandlesDrag() const { return false; }
    virtual bool IsInteractable() const { return true; }
};

}  // namespace Engine
