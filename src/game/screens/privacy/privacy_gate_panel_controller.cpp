#include "game/screens/privacy/privacy_gate_panel_controller.h"

#include <cstddef>
#include <stdexcept>
#include <utility>

#include "engine/core/node.h"
#include "engine/device/haptics.h"
#include "engine/render/canvas_group.h"
#include "engine/tween/tweens.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/view_tweens.h"
#include "game/screens/behaviours/switch_toggle.h"
#include "game/screens/panels/panel_animator.h"
#include "game/screens/panels/panel_frame.h"
#include "game/screens/privacy/privacy_layout.h"
#include "game/screens/privacy/privacy_panel_controller.h"
#include "game/screens/style/palette.h"
#include "game/screens/style/widgets.h"
#include "game/support/privacy.h"
#include "library/storage/pref_storage_transaction.h"

namespace zib::screens {

using namespace Engine;
using appendix::Privacy;
using L = PrivacyLayout;

namespace {

// How much of its colour a button keeps while it cannot be used yet.
constexpr float UnusableAlpha = 0.45f;

}  // namespace

void PrivacyGatePanelController::OnEnable() {
    Listen();
}

void PrivacyGatePanelController::OnDisable() {
    _ageChanged.Disconnect();
}

// Also called from Show: a template sets the switch after the controller is enabled.
void PrivacyGatePanelController::Listen() {
    if (ageToggle != nullptr && !_ageChanged.IsConnected()) {
        _ageChanged = ageToggle->OnSwitchChanged.Connect([this](bool on) {
            Haptics::Selection();
            SetButtonsUsable(on);
        });
    }
}

void PrivacyGatePanelController::SetButtonsUsable(bool usable) {
    if (acceptButton != nullptr) {
        acceptButton->SetInteractable(usable);
    }
    if (acceptGroup != nullptr) {
        acceptGroup->SetAlpha(usable ? 1.0f : UnusableAlpha);
    }
    if (personalizeButton != nullptr) {
        personalizeButton->SetInteractable(usable);
        personalizeButton->SetAlpha(usable ? 1.0f : UnusableAlpha);
    }
}

void PrivacyGatePanelController::Show(float duration, float delay,
                                      std::function<void()> onComplete) {
    if (ageToggle == nullptr) {
        throw std::logic_error(
            "PrivacyGatePanelController needs its ageToggle; build it with "
            "PrivacyGatePanelController::Create or set it before Show.");
    }
    Listen();
    ageToggle->Refresh(false, false, SwitchToggle::ToggleSeconds);
    SetButtonsUsable(false);
    panelAnimator->Show(duration, delay, std::move(onComplete));
}

void PrivacyGatePanelController::OnAgeGateButtonDidClick() {
    ageToggle->Toggle();
}

void PrivacyGatePanelController::OnAcceptButtonDidClick() {
    if (IsClosing()) {
        return;
    }
    Haptics::Selection();
    {
        // Both choices are one action: a crash between them must not leave one undecided.
        const Corvix::Storage::PrefStorageTransaction choice;
        Privacy::SetConsent(Privacy::ConsentType::Ads, Privacy::Consent::Agree, false);
        Privacy::SetConsent(Privacy::ConsentType::Analytics, Privacy::Consent::Agree, false);
    }
    CloseAndDestroy([this] { OnPrivacyGateClosed(); });
}

void PrivacyGatePanelController::OnPersonalizeButtonDidClick() {
    // One privacy panel at a time, however fast the taps come.
    if (IsClosing() || _privacySubpanel != nullptr) {
        return;
    }
    if (!privacyPrefab) {
        throw std::logic_error(
            "PrivacyGatePanelController has no privacyPrefab; give it the privacy panel's "
            "template (PrivacyPanelController::Create).");
    }
    Haptics::Selection();
    Node& parent = GetNode().Parent() != nullptr ? *GetNode().Parent() : GetNode();
    PrivacyPanelController& panel = privacyPrefab(parent);
    _subpanelClosed = panel.OnPrivacyClosed.Connect([this] { PrivacyClosed(); });
    _privacySubpanel = &panel;
    panel.Show(true, TransitionSeconds, 0.0f, nullptr);
    // The blank card stays as a sheet under the privacy panel; what is written on it goes.
    for (std::size_t i = 0; card != nullptr && i < card->ChildCount(); ++i) {
        Node& view = card->Child(i);
        CanvasGroup* group = view.GetComponent<CanvasGroup>();
        if (group == nullptr) {
            group = &view.AddComponent<CanvasGroup>();
        }
        Engine::TweenAlpha(Loop().Service<Tweens>(), *group, 0.0f, TransitionSeconds);
    }
}

void PrivacyGatePanelController::PrivacyClosed() {
    _subpanelClosed.Disconnect();
    _privacySubpanel = nullptr;
    CloseAndDestroy([this] { OnPrivacyGateClosed(); });
}

PrivacyGatePanelController& PrivacyGatePanelController::Create(Node& parent) {
    PanelFrame frame = PanelFrame::Create(parent, "Privacy gate", L::GateCard);
    Node& card = frame.card;

    Node& icon =
        Widgets::PlaceFromTop(card.AddChild("Icon"), L::CardCentreX, L::GateIconTop, L::GateIcon);
    Image& iconImage = icon.AddComponent<Image>();
    iconImage.SetPicture("UI/Privacy/shield");
    iconImage.SetPreserveAspect(true);
    iconImage.SetPointerTarget(false);

    Node& title = Widgets::PlaceFromTop(card.AddChild("Title"), L::CardCentreX, L::GateTitleTop,
                                        L::GateTitle);
    Widgets::LocalizedLabel(title, "Text", "lbl.privacy.gate.title", L::GateTitleSize, Palette::Ink,
                            true);
    Node& explanation = Widgets::PlaceFromTop(card.AddChild("Explanation"), L::CardCentreX,
                                              L::GateExplanationTop, L::GateExplanation);
    Widgets::LocalizedLabel(explanation, "Text", "lbl.privacy.gate.explanation",
                            L::GateExplanationSize, Palette::SoftInk);

    // The whole age line is one tap target: the words and the switch alike.
    Node& ageRow = Widgets::PlaceFromTop(card.AddChild("Age"), L::CardCentreX, L::GateAgeRowTop,
                                         L::GateAgeRow);
    Image& ageBackground = ageRow.AddComponent<Image>();
    ageBackground.SetColor(Palette::Cream);
    ageBackground.SetCornerRadius(L::GateAgeRow.y * 0.5f);
    Button& ageButton = ageRow.AddComponent<Button>();
    ageButton.SetPressAnimation(false);
    Text& ageLabel = Widgets::LocalizedLabel(ageRow, "Label", "lbl.privacy.age", L::RowLabelSize,
                                             Palette::Ink, true, TextAlignment::Left);
    ageLabel.Transform().SetSizeDelta({-(L::Switch.x + 110.0f), 0.0f});
    ageLabel.Transform().SetAnchoredPosition({-(L::Switch.x + 110.0f) * 0.5f + 40.0f, 0.0f});
    SwitchToggle& age =
        SwitchToggle::Create(ageRow, "Switch", L::Switch, Palette::Teal, Palette::Stone);
    age.Transform().SetAnchor({1.0f, 0.5f});
    age.Transform().SetPivot({1.0f, 0.5f});
    age.Transform().SetAnchoredPosition({-24.0f, 0.0f});

    Button& accept = Widgets::PillButton(card, "Accept", "btn.privacy.accept", Palette::Orange,
                                         Palette::Card, L::WideButton);
    Widgets::PlaceFromTop(accept.GetNode(), L::CardCentreX, L::GateAcceptTop, L::WideButton);
    CanvasGroup& acceptGroup = accept.GetNode().AddComponent<CanvasGroup>();

    Button& personalize = Widgets::PillButton(card, "Personalize", "btn.privacy.personalize",
                                              Palette::Cream, Palette::Orange, L::WideButton);
    Widgets::PlaceFromTop(personalize.GetNode(), L::CardCentreX, L::GatePersonalizeTop,
                          L::WideButton);
    CanvasGroup& personalizeGroup = personalize.GetNode().AddComponent<CanvasGroup>();

    PrivacyGatePanelController& gate = frame.root.AddComponent<PrivacyGatePanelController>();
    frame.Bind(gate);
    gate.ageToggle = &age;
    gate.acceptButton = &accept;
    gate.acceptGroup = &acceptGroup;
    gate.personalizeButton = &personalizeGroup;
    gate.card = &card;
    gate.privacyPrefab = [](Node& on) -> PrivacyPanelController& {
        return PrivacyPanelController::Create(on);
    };
    PrivacyGatePanelController* target = &gate;
    ageButton.OnClick.Add([target] { target->OnAgeGateButtonDidClick(); });
    accept.OnClick.Add([target] { target->OnAcceptButtonDidClick(); });
    personalize.OnClick.Add([target] { target->OnPersonalizeButtonDidClick(); });
    return gate;
}

}  // namespace zib::screens
