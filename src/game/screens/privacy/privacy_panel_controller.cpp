#include "game/screens/privacy/privacy_panel_controller.h"

#include <algorithm>
#include <stdexcept>
#include <string>
#include <utility>

#include "engine/core/node.h"
#include "engine/device/haptics.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rich_text.h"
#include "game/screens/behaviours/hyperlinkable.h"
#include "game/screens/behaviours/switch_toggle.h"
#include "game/screens/panels/panel_animator.h"
#include "game/screens/panels/panel_frame.h"
#include "game/screens/privacy/privacy_layout.h"
#include "game/screens/privacy/provider_collection.h"
#include "game/screens/style/palette.h"
#include "game/screens/style/widgets.h"
#include "game/support/privacy.h"
#include "library/storage/pref_storage_transaction.h"

namespace zib::screens {

using namespace Engine;
using appendix::Privacy;
using L = PrivacyLayout;

void PrivacyPanelController::OnEnable() {
    Listen();
}

void PrivacyPanelController::OnDisable() {
    _adsChanged.Disconnect();
    _analyticsChanged.Disconnect();
}

// Also called from Show: a template sets the switches after the controller is enabled.
void PrivacyPanelController::Listen() {
    if (adsToggle != nullptr && !_adsChanged.IsConnected()) {
        _adsChanged = adsToggle->OnSwitchChanged.Connect([this](bool on) {
            Haptics::Selection();
            _adsConsent = on;
        });
    }
    if (analyticsToggle != nullptr && !_analyticsChanged.IsConnected()) {
        _analyticsChanged = analyticsToggle->OnSwitchChanged.Connect([this](bool on) {
            Haptics::Selection();
            _analyticsConsent = on;
        });
    }
}

void PrivacyPanelController::Show(bool fromPrivacyGate, float duration, float delay,
                                  std::function<void()> onComplete) {
    if (adsToggle == nullptr || analyticsToggle == nullptr) {
        throw std::logic_error(
            "PrivacyPanelController needs adsToggle and analyticsToggle; build it with "
            "PrivacyPanelController::Create or set both before Show.");
    }
    Listen();
    _fromPrivacyGate = fromPrivacyGate;
    _adsConsent = fromPrivacyGate ||
                  Privacy::GetConsent(Privacy::ConsentType::Ads) == Privacy::Consent::Agree;
    _analyticsConsent = fromPrivacyGate || Privacy::GetConsent(Privacy::ConsentType::Analytics) ==
                                               Privacy::Consent::Agree;
    if (acceptButton != nullptr) {
        acceptButton->SetActive(fromPrivacyGate);
    }
    if (validateButton != nullptr) {
        validateButton->SetActive(!fromPrivacyGate);
    }
    // Leaving the gate's choice half made is not possible; the settings may be left as they
    // were by a tap beside the card.
    overlayDismiss = !fromPrivacyGate;
    const bool ads = _adsConsent;
    const bool analytics = _analyticsConsent;
    adsToggle->Refresh(ads, false, SwitchToggle::ToggleSeconds);
    analyticsToggle->Refresh(analytics, false, SwitchToggle::ToggleSeconds);
    if (adsProviderLabel != nullptr) {
        adsProviderLabel->SetText(adsProviders.LinkedNames());
    }
    if (analyticsProviderLabel != nullptr) {
        analyticsProviderLabel->SetText(analyticsProviders.LinkedNames());
    }
    panelAnimator->Show(duration, delay, std::move(onComplete));
}

void PrivacyPanelController::OnValidateButtonDidClick() {
    if (IsClosing()) {
        return;
    }
    Haptics::Selection();
    const bool notify = !_fromPrivacyGate;
    {
        // Both choices are one action: a crash between them must not leave one undecided.
        const Corvix::Storage::PrefStorageTransaction choice;
        Privacy::SetConsent(Privacy::ConsentType::Ads,
                            _adsConsent ? Privacy::Consent::Agree : Privacy::Consent::Disagree,
                            notify);
        Privacy::SetConsent(
            Privacy::ConsentType::Analytics,
            _analyticsConsent ? Privacy::Consent::Agree : Privacy::Consent::Disagree, notify);
    }
    CloseAndDestroy([this] { OnPrivacyClosed(); });
}

namespace {

struct ConsentSection {
    SwitchToggle& toggle;
    RichText& providers;
    float height;
};

// A consent's section, its top `top` below the card's top: a tinted box with the consent's
// name on the left and its switch on the right, and under them the partners it concerns,
// as many lines as they take.
ConsentSection AddConsentSection(Node& card, const char* name, const char* labelKey, float top,
                                 const std::string& partners) {
    const float innerWidth = L::SectionWidth - 2.0f * L::SectionPadding;
    Node& section = card.AddChild(name);
    Image& background = section.AddComponent<Image>();
    background.SetColor(Palette::Cream);
    background.SetCornerRadius(L::SectionCornerRadius);
    background.SetPointerTarget(false);

    Node& box = section.AddChild("Partners");
    RichText& text = box.AddComponent<RichText>();
    text.SetFontSize(L::ProvidersSize);
    text.SetColor(Palette::SoftInk);
    text.SetLinkColor(Palette::Sky);
    text.SetAlignment(HorizontalAlignment::Left, VerticalAlignment::Top);
    box.AddComponent<Hyperlinkable>();
    // Measured on a box as wide as the section's inside and taller than any list.
    box.Transform().SetSize({innerWidth, 1000.0f});
    text.SetText(partners);
    const float partnersHeight = std::max(L::ProvidersMinHeight, text.TextInfo().PreferredSize().y);
    const float height = L::SectionPadding + L::ConsentRowHeight + L::ProvidersGapBelowRow +
                         partnersHeight + L::SectionPadding;
    Widgets::PlaceFromTop(section, L::CardCentreX, top + height * 0.5f, {L::SectionWidth, height});
    Widgets::PlaceFromTop(
        box, L::SectionWidth * 0.5f,
        L::SectionPadding + L::ConsentRowHeight + L::ProvidersGapBelowRow + partnersHeight * 0.5f,
        {innerWidth, partnersHeight});

    Node& row = Widgets::PlaceFromTop(section.AddChild("Row"), L::SectionWidth * 0.5f,
                                      L::SectionPadding + L::ConsentRowHeight * 0.5f,
                                      {innerWidth, L::ConsentRowHeight});
    Text& label = Widgets::LocalizedLabel(row, "Label", labelKey, L::RowLabelSize, Palette::Ink,
                                          true, TextAlignment::Left);
    label.Transform().SetSizeDelta({-(L::Switch.x + 30.0f), 0.0f});
    label.Transform().SetAnchoredPosition({-(L::Switch.x + 30.0f) * 0.5f, 0.0f});
    SwitchToggle& toggle =
        SwitchToggle::Create(row, "Switch", L::Switch, Palette::Teal, Palette::Stone);
    toggle.Transform().SetAnchor({1.0f, 0.5f});
    toggle.Transform().SetPivot({1.0f, 0.5f});
    toggle.Transform().SetAnchoredPosition({0.0f, 0.0f});
    return ConsentSection{toggle, text, height};
}

}  // namespace

PrivacyPanelController& PrivacyPanelController::Create(Node& parent) {
    // The card's height comes from what it holds; it is set once the stack is built.
    PanelFrame frame = PanelFrame::Create(parent, "Privacy panel", {L::PanelWidth, 0.0f});
    Node& card = frame.card;
    float top = L::PanelPaddingTop;
    Node& title = Widgets::PlaceFromTop(card.AddChild("Title"), L::CardCentreX,
                                        top + L::PanelTitle.y * 0.5f, L::PanelTitle);
    Widgets::LocalizedLabel(title, "Text", "lbl.privacy.title", L::PanelTitleSize, Palette::Ink,
                            true);
    top += L::PanelTitle.y + L::PanelTitleGap;

    ProviderCollection adsPartners = ProviderCollection::Load("ads");
    ProviderCollection analyticsPartners = ProviderCollection::Load("analytics");
    const ConsentSection ads =
        AddConsentSection(card, "Ads", "lbl.privacy.ads", top, adsPartners.LinkedNames());
    top += ads.height + L::SectionGap;
    const ConsentSection analytics = AddConsentSection(card, "Analytics", "lbl.privacy.analytics",
                                                       top, analyticsPartners.LinkedNames());
    top += analytics.height + L::PanelButtonGap;

    // One of the two save buttons shows, in the same place.
    const float buttonCentre = top + L::WideButton.y * 0.5f;
    Button& accept = Widgets::PillButton(card, "Accept", "btn.privacy.save", Palette::Orange,
                                         Palette::Card, L::WideButton);
    Widgets::PlaceFromTop(accept.GetNode(), L::CardCentreX, buttonCentre, L::WideButton);
    Button& validate = Widgets::PillButton(card, "Validate", "btn.validate", Palette::Orange,
                                           Palette::Card, L::WideButton);
    Widgets::PlaceFromTop(validate.GetNode(), L::CardCentreX, buttonCentre, L::WideButton);
    top += L::WideButton.y + L::PanelPaddingBottom;
    card.Transform().SetSize({L::PanelWidth, top});

    PrivacyPanelController& panel = frame.root.AddComponent<PrivacyPanelController>();
    frame.Bind(panel);
    panel.adsToggle = &ads.toggle;
    panel.analyticsToggle = &analytics.toggle;
    panel.acceptButton = &accept.GetNode();
    panel.validateButton = &validate.GetNode();
    panel.adsProviderLabel = &ads.providers;
    panel.analyticsProviderLabel = &analytics.providers;
    panel.adsProviders = std::move(adsPartners);
    panel.analyticsProviders = std::move(analyticsPartners);
    PrivacyPanelController* target = &panel;
    accept.OnClick.Add([target] { target->OnValidateButtonDidClick(); });
    validate.OnClick.Add([target] { target->OnValidateButtonDidClick(); });
    return panel;
}

}  // namespace zib::screens
