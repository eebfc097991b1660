#pragma once

#include <string>

#include "engine/core/math.h"

namespace Engine {
class Button;
class CanvasGroup;
class Node;
}  // namespace Engine

namespace zib::screens {

class BasePanelController;
class PanelAnimator;

// The node tree every modal panel shares, the template the panels are made from:
//
//   <name>          the panel's root, filling its parent, on the "Effects" layer above the
//                   effects; the controller goes here
//     Overlay       a dimmed full-screen picture in a CanvasGroup; takes taps outside the card
//     Content       the sliding view, as tall as the screen: Slidable + PanelAnimator
//       Card        a rounded white card of `cardSize`, centred; the panel's views go in it
//
// Make the frame, add the controller to `root`, then Bind it:
//     PanelFrame frame = PanelFrame::Create(canvas, "Settings", {920, 1100});
//     auto& panel = frame.root.AddComponent<SettingsPanelController>();
//     frame.Bind(panel);
struct PanelFrame {
    // Panels are drawn on the "Effects" layer at this order, above the confetti and coin
    // bursts (order 0); an effect of the panel's own goes above it.
    static constexpr int PanelOrder = 1;

    Engine::Node& root;
    Engine::CanvasGroup* overlay;  // null when made without one
    Engine::Node& content;
    Engine::Node& card;
    PanelAnimator& animator;

    static PanelFrame Create(Engine::Node& parent, std::string name, Engine::Vec2 cardSize,
                             bool withOverlay = true);
    // Gives the controller its animator and routes overlay taps to OnOverlayDidClick.
    void Bind(BasePanelController& controller) const;
};

}  // namespace zib::screens
