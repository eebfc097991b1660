#pragma once

#include <functional>

#include "engine/core/event.h"
#include "game/screens/panels/base_panel_controller.h"

namespace Engine {
class Button;
class CanvasGroup;
class Node;
}  // namespace Engine

namespace zib::screens {

class PrivacyPanelController;
class SwitchToggle;

// The consent gate of the very first start: the player confirms their age, then accepts
// both consents at once or personalises them in the privacy panel. Leaving it always stores
// both consents; nothing is announced, since no service has started yet.
class PrivacyGatePanelController : public BasePanelController {
public:
    // Makes the privacy panel the gate opens, on the given parent.
    using PrivacyPanelTemplate = std::function<PrivacyPanelController&(Engine::Node& parent)>;

    // Raised once the gate has slid out, both consents stored.
    Engine::Event<void()> OnPrivacyGateClosed;
    SwitchToggle* ageToggle = nullptr;                 // not owned
    Engine::Button* acceptButton = nullptr;            // not owned
    Engine::CanvasGroup* acceptGroup = nullptr;        // not owned; dims the accept button
    Engine::CanvasGroup* personalizeButton = nullptr;  // not owned; the personalise control
    // Not owned; the gate's card. Its views fade out under the privacy panel it opens, a
    // shorter card that would otherwise show the gate's buttons around it.
    Engine::Node* card = nullptr;
    PrivacyPanelTemplate privacyPrefab;

    // Starts with the age switch off and both buttons unusable, and slides in.
    void Show(float duration, float delay, std::function<void()> onComplete);
    // The age line's tap: inverts the switch, animated.
    void OnAgeGateButtonDidClick();
    void OnAcceptButtonDidClick();
    void OnPersonalizeButtonDidClick();

    PrivacyPanelController* PrivacySubpanel() const { return _privacySubpanel; }

    // The gate's template on `parent` (the start screen's canvas).
    static PrivacyGatePanelController& Create(Engine::Node& parent);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void Listen();
    void SetButtonsUsable(bool usable);
    void PrivacyClosed();

    PrivacyPanelController* _privacySubpanel = nullptr;  // not owned; a sibling panel
    Engine::Connection _ageChanged;
    Engine::Connection _subpanelClosed;
};

}  // namespace zib::screens
