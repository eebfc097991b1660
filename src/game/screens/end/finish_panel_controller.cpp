#include "game/screens/end/finish_panel_controller.h"

#include <algorithm>
#include <string>
#include <utility>

#include "engine/core/node.h"
#include "engine/device/haptics.h"
#include "engine/layout/row_layout.h"
#include "engine/render/canvas_group.h"
#include "engine/render/sorting_layers.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/screens/behaviours/confetti_animator.h"
#include "game/screens/behaviours/studio_asset_button.h"
#include "game/screens/panels/panel_animator.h"
#include "game/screens/panels/panel_frame.h"
#include "game/screens/style/palette.h"
#include "game/screens/style/widgets.h"
#include "game/support/constants.h"
#include "library/analytics/analytics.h"
#include "library/storage/pref_storage.h"

namespace zib::screens {

namespace {

constexpr float CardWidth = 940.0f;
constexpr float CardHeight = 1000.0f;
constexpr float CloseTop = 880.0f;
constexpr Engine::Vec2 CloseSize{520.0f, 140.0f};
// The room the row of other games takes, left out when there are none.
constexpr float GamesRowRoom = 270.0f;

}  // namespace

FinishPanelController& FinishPanelController::Create(Engine::Node& parent, int buttonCount) {
    const PanelFrame frame = PanelFrame::Create(parent, "Finish panel", {CardWidth, CardHeight});
    FinishPanelController& panel = frame.root.AddComponent<FinishPanelController>();
    // Not PanelFrame::Bind: an overlay tap here closes with the stored callback.
    panel.panelAnimator = &frame.animator;
    if (frame.overlay != nullptr) {
        frame.overlay->GetNode().GetComponent<Engine::Button>()->OnClick.Add(
            [&panel] { panel.OnOverlayDidClick(); });
    }
    panel.confetti = &ConfettiAnimator::Create(frame.root, "Confetti");
    // The panel's own confetti falls over its card.
    panel.confetti->GetNode().GetComponent<Engine::SortingLayer>()->SetOrder(
        PanelFrame::PanelOrder + 1);

    Engine::Node& title =
        Widgets::PlaceFromTop(frame.card.AddChild("Title"), 470.0f, 140.0f, {840.0f, 170.0f});
    Engine::Text& titleText = Widgets::LocalizedLabel(title, "Text", "lbl.game.finished.title",
                                                      72.0f, Palette::Ink, true);
    titleText.SetWrapping(true);
    titleText.SetAutoSize(true, 44.0f, 72.0f);
    Engine::Node& explanation =
        Widgets::PlaceFromTop(frame.card.AddChild("Explanation"), 470.0f, 330.0f, {820.0f, 160.0f});
    Engine::Text& text = Widgets::LocalizedLabel(
        explanation, "Text", "lbl.game.finished.explanation", 48.0f, Palette::SoftInk);
    text.SetWrapping(true);
    text.SetAutoSize(true, 34.0f, 48.0f);

    Engine::Node& row =
        Widgets::PlaceFromTop(frame.card.AddChild("Other games"), 470.0f, 580.0f, {860.0f, 240.0f});
    // Hidden buttons leave the row, so the shown ones stay centred.
    Engine::HorizontalLayout& rowLayout = row.AddComponent<Engine::HorizontalLayout>();
    rowLayout.SetSpacing(20.0f);
    rowLayout.SetChildAlignment(Engine::ChildAlignment::MiddleCenter);
    const float step = 860.0f / static_cast<float>(buttonCount > 0 ? buttonCount : 1);
    for (int i = 0; i < buttonCount; ++i) {
        Engine::Node& node = row.AddChild("Game " + std::to_string(i));
        node.Transform().SetSize({step - 20.0f, 230.0f});
        Engine::Node& icon = node.AddChild("Icon");
        icon.Transform().SetAnchor({0.5f, 1.0f});
        icon.Transform().SetPivot({0.5f, 1.0f});
        icon.Transform().SetSize({150.0f, 150.0f});
        Engine::Image& picture = icon.AddComponent<Engine::Image>();
        picture.SetPreserveAspect(true);
        picture.SetPointerTarget(false);
        Engine::Node& name = node.AddChild("Name");
        name.Transform().SetAnchors({0.0f, 0.0f}, {1.0f, 0.0f});
        name.Transform().SetPivot({0.5f, 0.0f});
        name.Transform().SetSizeDelta({0.0f, 70.0f});
        Engine::Text& label = Widgets::Label(name, "Text", "", 40.0f, Palette::Ink, true);
        label.SetAutoSize(true, 26.0f, 40.0f);
        Engine::Button& button = node.AddComponent<Engine::Button>();
        StudioAssetButton& asset = node.AddComponent<StudioAssetButton>();
        asset.icon = &picture;
        asset.label = &label;
        button.OnClick.Add([&asset] { asset.OnButtonDidClick(); });
        panel.assetButtons.push_back(&asset);
    }

    Engine::Node& close =
        Widgets::PlaceFromTop(frame.card.AddChild("Close"), CardWidth * 0.5f, CloseTop, CloseSize);
    Widgets::PillButton(close, "Button", "btn.close", Palette::Orange, Engine::Color::White(),
                        CloseSize)
        .OnClick.Add([&panel] { panel.OnCloseButtonDidClick(); });
    panel.card = &frame.card;
    panel.gamesRow = &row;
    panel.closeButton = &close;
    return panel;
}

void FinishPanelController::RefreshAssetButtons() {
    for (std::size_t i = 0; i < assetButtons.size(); ++i) {
        const bool shown = i < assets.size();
        if (shown) {
            assetButtons[i]->Setup(assets[i]);
        }
        assetButtons[i]->GetNode().SetActive(shown);
    }
    if (card == nullptr || gamesRow == nullptr || closeButton == nullptr) {
        return;
    }
    const bool anyGame = std::any_of(
        assetButtons.begin(), assetButtons.end(),
        [](const StudioAssetButton* button) { return button->GetNode().IsActiveSelf(); });
    gamesRow->SetActive(anyGame);
    const float room = anyGame ? 0.0f : GamesRowRoom;
    card->Transform().SetSize({CardWidth, CardHeight - room});
    Widgets::PlaceFromTop(*closeButton, CardWidth * 0.5f, CloseTop - room, CloseSize);
}

void FinishPanelController::Show(std::function<void()> onCloseCallback, float duration, float delay,
                                 std::function<void()> onComplete) {
    _onCloseCallback = std::move(onCloseCallback);
    RefreshAssetButtons();
    panelAnimator->Show(duration, delay, [this, onComplete = std::move(onComplete)] {
        confetti->Send();
        if (onComplete) {
            onComplete();
        }
        Corvix::Analytics::Analytics::LogEvent(
            "game_end_reached", "games",
            Corvix::Storage::PrefStorage::GetInt(appendix::Constants::GAMES_COUNT));
    });
}

void FinishPanelController::OnCloseButtonDidClick() {
    Engine::Haptics::Selection();
    confetti->Stop();
    CloseAndDestroy(_onCloseCallback);
}

void FinishPanelController::OnOverlayDidClick() {
    if (!overlayDismiss) {
        return;
    }
    Engine::Haptics::Selection();
    CloseAndDestroy(_onCloseCallback);
}

}  // namespace zib::screens
