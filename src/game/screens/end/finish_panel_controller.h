#pragma once

#include <functional>
#include <vector>

#include "game/screens/behaviours/studio_asset.h"
#include "game/screens/panels/base_panel_controller.h"

namespace Engine {
class Node;
}

namespace zib::screens {

class ConfettiAnimator;
class StudioAssetButton;

// The game-finished panel, shown when every pack is finished: a title, confetti and a row of
// buttons to the studio's other games.
class FinishPanelController : public BasePanelController {
public:
    ConfettiAnimator* confetti = nullptr;          // not owned
    std::vector<StudioAssetButton*> assetButtons;  // not owned; in the panel
    std::vector<StudioAsset> assets;
    // The card, the row of other games and the close button: without other games to show, the
    // card leaves out the row's room.
    Engine::Node* card = nullptr;         // not owned
    Engine::Node* gamesRow = nullptr;     // not owned
    Engine::Node* closeButton = nullptr;  // not owned

    // The panel's template under `parent` with `buttonCount` cross-promotion buttons.
    static FinishPanelController& Create(Engine::Node& parent, int buttonCount = 3);

    void Show(std::function<void()> onCloseCallback, float duration, float delay,
              std::function<void()> onComplete);
    void OnCloseButtonDidClick();
    // Closes without stopping the confetti, when the panel allows it.
    void OnOverlayDidClick();
    void RefreshAssetButtons();

private:
    std::function<void()> _onCloseCallback;
};

}  // namespace zib::screens
