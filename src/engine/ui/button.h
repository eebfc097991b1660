#pragma once

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/math.h"
#include "engine/input/pointer_handler.h"

namespace Engine {

// A control that raises OnClick when released inside after a press. While pressed it
// shrinks a little and springs back on release, the feedback players expect from a tap.
class Button : public Component, public PointerHandler {
public:
    static constexpr float PressedScale = 0.94f;  // of the rest scale
    static constexpr float PressSeconds = 0.08f;  // each way

    Event<void()> OnClick;

    bool Interactable() const { return _interactable; }
    void SetInteractable(bool interactable);
    bool PressAnimation() const { return _pressAnimation; }
    void SetPressAnimation(bool enabled) { _pressAnimation = enabled; }
    bool IsPressed() const { return _pressed; }

    void OnPointerDown(const PointerEventData& data) override;
    void OnPointerUp(const PointerEventData& data) override;
    void OnPointerClick(const PointerEventData& data) override;
    bool IsInteractable() const override { return _interactable; }

protected:
    void OnDisable() override;

private:
    void AnimateTo(Vec2 scale);
    void Release();

    Vec2 _restScale{1.0f, 1.0f};
    int _pressTween = 0;
    bool _interactable = true;
    bool _pressAnimation = true;
    bool _pressed = false;
};

}  // namespace Engine
