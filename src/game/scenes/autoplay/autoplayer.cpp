#include "game/scenes/autoplay/autoplayer.h"

#include <algorithm>
#include <cmath>
#include <string_view>
#include <vector>

#include "engine/core/node.h"
#include "engine/device/application_lifecycle.h"
#include "engine/input/input.h"
#include "engine/render/canvas_group.h"
#include "engine/scene/scene_manager.h"
#include "engine/ui/button.h"
#include "engine/ui/carousel.h"
#include "game/model/game_engine.h"
#include "game/model/letter.h"
#include "game/scenes/game/game_controller.h"
#include "game/scenes/home/home_controller.h"
#include "game/screens/home/pack_cell.h"
#include "game/screens/home/pack_collection_view.h"
#include "game/screens/word/letter_tile_controller.h"
#include "game/screens/word/letters_container_controller.h"
#include "game/screens/word/word_game_controller.h"
#include "game/support/progress.h"
#include "platform/text/unicode.h"

namespace zib::controllers::scenes {

using models::GameEngine;
using models::Letter;

namespace {

// The canvas is 1080 units wide; a card half outside it is tapped on its visible part.
constexpr float CanvasWidth = 1080.0f;
constexpr float EdgeMargin = 60.0f;

Engine::Vec2 Centre(const Engine::Node& node) {
    const auto corners = node.Transform().GetWorldCorners();
    return {(corners[0].x + corners[2].x) * 0.5f, (corners[0].y + corners[2].y) * 0.5f};
}

// The node itself when it carries a button, else its first descendant that does.
const Engine::Node* ButtonNode(const Engine::Node& node) {
    if (node.GetComponent<Engine::Button>() != nullptr) {
        return &node;
    }
    for (std::size_t i = 0; i < node.ChildCount(); ++i) {
        if (const Engine::Node* found = ButtonNode(node.Child(i))) {
            return found;
        }
    }
    return nullptr;
}

// On screen, enabled and not behind a closing or fading group: a finger would reach it.
bool Tappable(const Engine::Node* node) {
    if (node == nullptr || !node->IsActiveInHierarchy()) {
        return false;
    }
    const auto* button = node->GetComponent<Engine::Button>();
    return button != nullptr && button->Interactable() &&
           Engine::CanvasGroup::AllowsInteraction(*node);
}

// Where a button of a panel is: the panel by name anywhere in the scene, then the path in it.
struct ButtonPlace {
    const char* panel;
    const char* path;
};

}  // namespace

Autoplayer& Autoplayer::Attach(Engine::Node& survivorsRoot) {
    return survivorsRoot.AddChild("Autoplayer").AddComponent<Autoplayer>();
}

void Autoplayer::Tap(Engine::Vec2 at) {
    Loop().Service<Engine::Input>().Push(Engine::InputEvent::PointerDown(at));
    _pressedAt = at;
    _releasePending = true;
    ++_taps;
    if (onTap) {
        onTap(at);
    }
}

void Autoplayer::Tap(const Engine::Node& node) {
    Tap(Centre(node));
}

void Autoplayer::Update(float) {
    if (_releasePending) {
        Loop().Service<Engine::Input>().Push(Engine::InputEvent::PointerUp(_pressedAt));
        _releasePending = false;
        _pause = PauseFrames;
        return;
    }
    if (_pause > 0) {
        --_pause;
        return;
    }
    auto& scenes = Loop().Service<Engine::SceneManager>();
    Engine::Node* scene = scenes.ActiveSceneRoot();
    if (scene == nullptr) {
        return;
    }
    if (scenes.ActiveSceneName() == "Home") {
        PlayHome(*scene);
    } else if (scenes.ActiveSceneName() == "Game") {
        PlayGame(*scene);
    }
}

bool Autoplayer::TapSettledButton(Engine::Node& scene) {
    static const std::vector<ButtonPlace> places = {
        {"Finish pack panel", "Continue"},
        {"Finish panel", "Content/Card/Close"},
        {"Tutorial panel", "Content/Card/Play"},
        {"Letter joker panel", "Content/Card/Buttons/Action"},
        {"Emoji joker panel", "Content/Card/Buttons/Action"},
        {"Friend joker panel", "Content/Card/Buttons/Action"},
        {"Bonus game over panel", "Panel/First step/Retry button"},
        {"Bonus game over panel", "Panel/Next button"},
        {"Game over panel", "Panel/Next button"},
    };
    for (const ButtonPlace& place : places) {
        const Engine::Node* panel = scene.FindInDescendants(place.panel);
        if (panel == nullptr || !panel->IsActiveInHierarchy()) {
            continue;
        }
        const Engine::Node* holder = panel->Find(place.path);
        const Engine::Node* button = holder != nullptr ? ButtonNode(*holder) : nullptr;
        if (!Tappable(button)) {
            continue;
        }
        if (button != _settling) {
            _settling = button;
            _settled = 0;
        }
        if (++_settled < SettleFrames) {
            return true;
        }
        _settling = nullptr;
        if (std::string_view(place.path).ends_with("Retry button")) {
            ++_lostBonus;
            _letLose = false;
            _typed.clear();
            _wrongGuessDone = false;
        }
        Tap(*button);
        return true;
    }
    _settling = nullptr;
    return false;
}

bool Autoplayer::PlayHome(Engine::Node& scene) {
    auto* home = scene.GetComponent<HomeController>();
    if (home == nullptr || TapSettledButton(scene) || home->IsLoadingGame()) {
        return false;
    }
    GameEngine& engine = GameEngine::Instance();
    const auto& packs = engine.Packs();
    const auto next = std::find_if(packs.begin(), packs.end(), [&engine](const auto& pack) {
        return !engine.PackIsFinished(pack);
    });
    const auto finished =
        static_cast<int>(std::count_if(packs.begin(), packs.end(), [&engine](const auto& pack) {
            return engine.PackIsFinished(pack);
        }));
    if (_finishedAtStart < 0) {
        _finishedAtStart = finished;
    }
    if (next == packs.end() || (packLimit > 0 && finished - _finishedAtStart >= packLimit)) {
        if (!_finished) {
            _finished = true;
            if (onFinished) {
                onFinished();
            }
        }
        return false;
    }
    const int target = static_cast<int>(next - packs.begin());
    screens::PackCollectionView& view = *home->GetViews().packCollectionView;
    const int selected = view.SelectedIndex();
    if (std::abs(view.scroller->ScrollPosition() - static_cast<float>(selected)) > 0.01f) {
        return false;  // still scrolling
    }
    const int index = target == selected ? selected : selected + (target > selected ? 1 : -1);
    Engine::Vec2 at = Centre(view.Cells()[static_cast<std::size_t>(index)]->GetNode());
    at.x = std::clamp(at.x, EdgeMargin, CanvasWidth - EdgeMargin);
    Tap(at);
    return true;
}

bool Autoplayer::PlayGame(Engine::Node& scene) {
    auto* game = scene.GetComponent<GameController>();
    if (game == nullptr || TapSettledButton(scene)) {
        return false;
    }
    // The emoji joker's pictures close at a touch, once they are all shown.
    if (Engine::Node* emojis = scene.FindInDescendants("Emojis joker panel");
        emojis != nullptr && emojis->IsActiveInHierarchy()) {
        if (emojis != _settling) {
            _settling = emojis;
            _settled = 0;
        }
        if (++_settled >= SettleFrames * 12) {
            _settling = nullptr;
            Tap(*emojis);
        }
        return true;
    }
    if (game->WordLevelIsShown()) {
        return PlayWordLevel(scene);
    }
    if (game->DigitLevelIsShown()) {
        return PlayDigitLevel(scene);
    }
    return false;
}

bool Autoplayer::PlayWordLevel(Engine::Node& scene) {
    auto* game = scene.GetComponent<GameController>();
    screens::WordGameController& word = *game->GetViews().wordGameController;
    GameEngine& engine = GameEngine::Instance();
    if (!word.IsInputReady() || engine.LevelIsFinished()) {
        return false;
    }
    const std::string levelId = engine.GetLevelId().value_or("");
    if (levelId != _levelId) {
        _levelId = levelId;
        _wrongTryDone = false;
        _jokerDone = false;
    }
    const int level = appendix::Progress::GetLevel(engine.CurrentPack());
    // One of the three jokers on most levels, in turn, while the coins allow.
    if (!_jokerDone && level % 4 != 0) {
        _jokerDone = true;
        const char* joker = level % 4 == 1   ? "Letter joker"
                            : level % 4 == 2 ? "Emojis joker"
                                             : "Friend joker";
        const Engine::Node* holder = scene.FindInDescendants(joker);
        const Engine::Node* button = holder != nullptr ? ButtonNode(*holder) : nullptr;
        if (Tappable(button)) {
            ++(level % 4 == 1 ? _letterJokers : level % 4 == 2 ? _emojiJokers : _friendJokers);
            Tap(*button);
            return true;
        }
    }

    const std::vector<Letter>& letters = engine.GetLetters();
    const std::string& answer =
        engine.GetAnswers().at(static_cast<std::size_t>(engine.GetIndexCurrentWord()));
    int slotCount = 0;
    for (char32_t c : Platform::Unicode::Decode(answer)) {
        slotCount += Letter::IsSpecialCharacter(c) ? 0 : 1;
    }
    // The answer's letters come first, in the order of its slots.
    std::vector<bool> filled(static_cast<std::size_t>(slotCount), false);
    const Letter* misplaced = nullptr;
    for (const Letter& letter : letters) {
        const int slot = letter.IndexInWord();
        if (slot >= 0 && slot < slotCount) {
            filled[static_cast<std::size_t>(slot)] = true;
            if (letter.Character() != letters[static_cast<std::size_t>(slot)].Character() &&
                !letter.IsJokerLetter()) {
                misplaced = &letter;
            }
        }
    }
    auto tapTile = [&](const Letter& letter) {
        screens::LetterTileController* tile = word.GetViews().lettersContainer->TileOf(letter);
        if (tile == nullptr) {
            return false;
        }
        Tap(tile->GetNode());
        return true;
    };
    if (misplaced != nullptr) {
        // A wrong try: take the letter back.
        return engine.CurrentWordIsWrong() && tapTile(*misplaced);
    }
    const auto empty = std::find(filled.begin(), filled.end(), false);
    if (empty == filled.end()) {
        return false;
    }
    const auto slot = static_cast<std::size_t>(empty - filled.begin());
    const char32_t expected = letters[slot].Character();
    const bool tryWrong = !_wrongTryDone && level % 2 == 0 && slot + 1 == filled.size();
    for (const Letter& letter : letters) {
        if (letter.IsOnKeyboard() && (letter.Character() == expected) != tryWrong) {
            if (tryWrong) {
                _wrongTryDone = true;
                ++_wrongTries;
            }
            return tapTile(letter);
        }
    }
    _wrongTryDone = true;  // no other letter on the keyboard
    return false;
}

bool Autoplayer::PlayDigitLevel(Engine::Node& scene) {
    GameEngine& engine = GameEngine::Instance();
    Engine::Node* keypad = scene.FindInDescendants("Digit keyboard");
    if (keypad == nullptr || !Engine::CanvasGroup::AllowsInteraction(*keypad)) {
        return false;
    }
    const std::string levelId = engine.GetLevelId().value_or("");
    if (levelId != _levelId) {
        _levelId = levelId;
        _typed.clear();
        _wrongGuessDone = false;
        // The first bonus level of the run is lost on time, then retried.
        _letLose = _lostBonus == 0;
    }
    if (_letLose) {
        return false;
    }
    const int answer = engine.GetIntAnswer();
    const std::string wanted = std::to_string(_wrongGuessDone ? answer : answer + 1);
    if (_typed.size() < wanted.size()) {
        const char digit = wanted[_typed.size()];
        Engine::Node* key = keypad->Find(std::string("Key ") + digit);
        if (!Tappable(key)) {
            return false;
        }
        _typed += digit;
        Tap(*key);
        return true;
    }
    Engine::Node* validate = scene.FindInDescendants("Validate button");
    if (!Tappable(validate)) {
        return false;
    }
    if (!_wrongGuessDone) {
        _wrongGuessDone = true;
        ++_wrongTries;
    }
    _typed.clear();
    Tap(*validate);
    return true;
}

}  // namespace zib::controllers::scenes
