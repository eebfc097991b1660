#include "game/scenes/game/game_scene.h"

#include <string>

#include "engine/core/node.h"
#include "engine/render/sorting_layers.h"
#include "engine/scene/scene_manager.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/scenes/game/game_controller.h"
#include "game/screens/behaviours/scenery.h"
#include "game/screens/coins/currency_counter.h"
#include "game/screens/digit/digit_level_layout.h"
#include "game/screens/style/palette.h"
#include "game/screens/style/widgets.h"
#include "game/screens/word/word_level_layout.h"

namespace zib::controllers::scenes {

using namespace Engine;
using screens::Palette;
using screens::Widgets;

void GameScene::Register(SceneManager& scenes) {
    scenes.Register(std::string(Name), [](Node& root) { Build(root); });
}

GameController& GameScene::Build(Node& root) {
    screens::Scenery& scenery = screens::Scenery::Create(root, "Scenery");

    // The title keeps clear of the back button on its left and the coin counter on its right.
    Node& titleNode =
        Widgets::PlaceFromTop(root.AddChild("Title"), 470.0f, 110.0f, {560.0f, 110.0f});
    Text& title = Widgets::Label(titleNode, "Text", "", 64.0f, Palette::Ink, true);
    title.SetAutoSize(true, 36.0f, 64.0f);
    Button& back = Widgets::RoundIconButton(root, "Back button", "UI/Home/back", 100.0f, 110.0f,
                                            120.0f, 64.0f);

    screens::CurrencyCounter& coins =
        screens::CurrencyCounter::Create(root, "Coin counter", {250.0f, 96.0f});
    Widgets::PlaceFromTop(coins.GetNode(), 900.0f, 110.0f, {250.0f, 96.0f});

    Node& levels = root.AddChild("Levels");
    levels.Transform().Stretch();
    screens::WordGameController& word = screens::WordLevelLayout::Build(levels);
    word.SetCoinCounter(&coins);
    screens::DigitGameController& digit = screens::DigitLevelLayout::Build(
        levels, coins, &screens::DigitLevelLayout::ShowBonusTutorial);

    // Panels open above everything else, the confetti and the coins of a level's end too: a
    // panel opened then dims them with the rest.
    Node& canvas = root.AddChild("Panels");
    canvas.Transform().Stretch();
    canvas.AddComponent<SortingLayer>(std::string(SortingLayers::Effects), 1);

    GameController::Views views;
    views.canvas = &canvas;
    views.scenery = &scenery;
    views.wordGameController = &word;
    views.digitGameController = &digit;
    views.gameTitle = &title;
    views.backButton = &back.GetNode();
    views.currencyCounter = &coins;
    GameController& controller = root.AddComponent<GameController>(views);
    back.OnClick.Add([&controller] { controller.OnBackButtonDidClick(); });
    return controller;
}

}  // namespace zib::controllers::scenes
