#include "game/screens/panels/panel_frame.h"

#include "engine/core/node.h"
#include "engine/render/canvas_group.h"
#include "engine/render/sorting_layers.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "game/screens/panels/base_panel_controller.h"
#include "game/screens/panels/panel_animator.h"
#include "game/screens/panels/slidable.h"
#include "game/screens/style/palette.h"
#include "game/screens/style/widgets.h"

namespace zib::screens {

using namespace Engine;

namespace {

constexpr float CardCornerRadius = 48.0f;  // canvas units
constexpr float CardLift = 16.0f;

}  // namespace

PanelFrame PanelFrame::Create(Node& parent, std::string name, Vec2 cardSize, bool withOverlay) {
    Node& root = parent.AddChild(std::move(name));
    root.Transform().Stretch();
    // Above the confetti and coins still flying from a level's end, which the overlay dims.
    root.AddComponent<SortingLayer>(std::string(SortingLayers::Effects), PanelOrder);

    CanvasGroup* overlay = nullptr;
    if (withOverlay) {
        Node& dim = root.AddChild("Overlay");
        dim.Transform().Stretch();
        dim.AddComponent<Image>().SetColor(Palette::Overlay);
        overlay = &dim.AddComponent<CanvasGroup>();
        dim.AddComponent<Button>().SetPressAnimation(false);
    }

    Node& content = root.AddChild("Content");
    content.Transform().Stretch();
    content.Transform().SetPivot({0.5f, 0.0f});
    content.AddComponent<Slidable>();
    PanelAnimator& animator = content.AddComponent<PanelAnimator>();
    animator.overlay = overlay;

    Node& card = content.AddChild("Card");
    card.Transform().SetSize(cardSize);
    Widgets::Card(card, Palette::Card, CardCornerRadius, CardLift);
    return PanelFrame{root, overlay, content, card, animator};
}

void PanelFrame::Bind(BasePanelController& controller) const {
    controller.panelAnimator = &animator;
    if (overlay != nullptr) {
        BasePanelController* target = &controller;
        // The connection lives with the overlay's button, which the panel owns: it cannot
        // outlive the controller.
        overlay->GetNode().GetComponent<Button>()->OnClick.Add(
            [target] { target->OnOverlayDidClick(); });
    }
}

}  // namespace zib::screens
