#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace Engine {
class Image;
class Node;
class Text;
}  // namespace Engine

namespace zib::screens {

// The coin balance on screen: counts up or down to a new balance and shows the change as a
// floating "+N" above the number.
class CurrencyCounter : public Engine::Component {
public:
    static constexpr float CountSeconds = 0.35f;
    static constexpr float DeltaFadeInSeconds = 0.2f;
    static constexpr float DeltaRiseSeconds = 0.4f;
    static constexpr float DeltaFadeOutSeconds = 0.2f;
    static constexpr float DeltaStartY = -20.0f;  // canvas units, local y of the floating label
    static constexpr float DeltaEndY = -40.0f;
    // The white change floats over white cards as well as dark scenery: a soft dark pill
    // under it keeps it readable on both. Its opacity when the change is fully shown.
    static constexpr float DeltaBackdropOpacity = 0.55f;

    Engine::Node* icon = nullptr;               // not owned; the coin picture
    Engine::Text* label = nullptr;              // not owned; the balance
    Engine::Text* animatedLabel = nullptr;      // not owned; the floating change
    Engine::Image* animatedBackdrop = nullptr;  // not owned; the pill under the change

    // Shows `count`. Animated: counts from the last count given (not from the number on
    // screen) over 0.35 s after `delay`, a selection haptic per number shown while counting
    // up, and floats the difference ("+N", or "-N" for a decrease). Any animation of the
    // counter still running is cancelled first.
    void Refresh(int count, bool animated, float delay);
    // The world position of the coin picture's centre: where a coin burst flies to.
    Engine::Vec3 GetCurrencyReceiverPosition() const;

    int PreviousCount() const { return _previousCount; }

    // The counter's template: a white pill of `size` with the coin picture at its left.
    static CurrencyCounter& Create(Engine::Node& parent, std::string name, Engine::Vec2 size);

    // The floating label back to its resting state: white, transparent, at y -20; its pill
    // transparent under it.
    void ResetAnimatedLabel();

protected:
    void Awake() override;

private:
    void CancelAnimations();
    // Sizes the pill to the change's text and floats it with the label, fading in and out
    // with it.
    void FloatBackdrop(float delay);

    int _previousCount = 0;
};

}  // namespace zib::screens
