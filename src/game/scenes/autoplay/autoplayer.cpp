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
#include "game/scenes/start/start_controller.h"
#include "game/screens/behaviours/switch_toggle.h"
#include "game/screens/home/pack_cell.h"
#include "game/screens/home/pack_collection_view.h"
#include "game/screens/privacy/privacy_gate_panel_controller.h"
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
constexpr float CanvasHeight = 1920.0f;
// The wrong word's blink, a little longer than it lasts: it ends in the error colours.
constexpr int ErrorBlinkFrames = 16;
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

// Where a button of a panel is: the panel by name anywhere in the scene, then the path in it;
// the moment its panel shows, and whether it is tapped only once, on a visit of every panel.
struct ButtonPlace {
    const char* panel;
    const char* path;
    const char* moment;
    bool visitOnly = false;
};

bool IsOpen(const Engine::Node& scene, const char* panel) {
    const Engine::Node* node = scene.FindInDescendants(panel);
    return node != nullptr && node->IsActiveInHierarchy();
}

const Engine::Node* ButtonAt(const Engine::Node& scene, const char* panel, const char* path) {
    const Engine::Node* node = scene.FindInDescendants(panel);
    if (node == nullptr || !node->IsActiveInHierarchy()) {
        return nullptr;
    }
    const Engine::Node* holder = node->Find(path);
    return holder != nullptr ? ButtonNode(*holder) : nullptr;
}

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
    if (!_pose.empty()) {
        if (_poseFrames > 0) {
            --_poseFrames;
            return;
        }
        const std::string moment = std::move(_pose);
        _pose.clear();
        onMoment(moment);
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
    if (scenes.ActiveSceneName() == "Start") {
        PlayStart(*scene);
    } else if (scenes.ActiveSceneName() == "Home") {
        PlayHome(*scene);
    } else if (scenes.ActiveSceneName() == "Game") {
        PlayGame(*scene);
    }
}

bool Autoplayer::Pose(std::string_view moment, int frames) {
    if (!onMoment || _posed.contains(moment)) {
        return false;
    }
    _posed.emplace(moment);
    _pose = moment;
    _poseFrames = frames;
    return true;
}

bool Autoplayer::SettleAndTap(const Engine::Node* button, std::string_view moment) {
    if (!Tappable(button)) {
        return false;
    }
    // A finger taps what it sees: a button still outside the screen or sliding in is waited
    // for, and so is one still growing from nothing.
    const Engine::Vec2 at = Centre(*button);
    const auto corners = button->Transform().GetWorldCorners();
    const Engine::Vec2 size{corners[2].x - corners[0].x, corners[2].y - corners[0].y};
    if (at.x < 0.0f || at.x > CanvasWidth || at.y < 0.0f || at.y > CanvasHeight || size.x < 1.0f ||
        size.y < 1.0f) {
        return false;
    }
    if (button != _settling || at.x != _settledAt.x || at.y != _settledAt.y ||
        size.x != _settledSize.x || size.y != _settledSize.y) {
        _settling = button;
        _settledAt = at;
        _settledSize = size;
        _settled = 0;
    }
    if (++_settled < SettleFrames || (!moment.empty() && Pose(moment))) {
        return true;
    }
    _settling = nullptr;
    Tap(*button);
    return true;
}

bool Autoplayer::TapSettledButton(Engine::Node& scene) {
    // The error report and the privacy panel open above other panels: they come first.
    static const std::vector<ButtonPlace> places = {
        {"Error report panel", "Content/Card/Close", "error-report"},
        {"Privacy panel", "Content/Card/Accept", "privacy"},
        {"Privacy panel", "Content/Card/Validate", "privacy"},
        {"Settings panel", "Content/Card/Privacy", "settings", true},
        {"Finish pack panel", "Continue", "pack-finished"},
        {"Finish panel", "Content/Card/Close", "game-finished"},
        {"Tutorial panel", "Content/Card/Play", "tutorial"},
        {"Letter joker panel", "Content/Card/Buttons/Action", "letter-joker"},
        {"Emoji joker panel", "Content/Card/Buttons/Action", "emoji-joker"},
        {"Friend joker panel", "Content/Card/Buttons/Action", "friend-joker"},
        {"Bonus game over panel", "Panel/First step/Retry button", "bonus-lost"},
        {"Bonus game over panel", "Panel/Next button", "bonus-won"},
        {"Game over panel", "Panel/Report button", "word-end", true},
        {"Game over panel", "Panel/Next button", "word-end"},
    };
    for (const ButtonPlace& place : places) {
        const std::string key = std::string(place.panel) + "/" + place.path;
        if (place.visitOnly && (!visitEveryPanel || _visited.contains(key))) {
            continue;
        }
        const Engine::Node* button = ButtonAt(scene, place.panel, place.path);
        if (!Tappable(button)) {
            continue;
        }
        // The same panels open in two places: the privacy panel from the consent gate and
        // from the settings, the tutorial before a word level and before a bonus level.
        std::string moment = place.moment;
        auto* game = scene.GetComponent<GameController>();
        if (moment == "privacy" && scene.GetComponent<StartController>() == nullptr) {
            moment = "privacy-settings";
        } else if (moment == "tutorial" && game != nullptr && game->DigitLevelIsShown()) {
            moment = "bonus-tutorial";
        }
        const std::uint64_t tapsBefore = _taps;
        SettleAndTap(button, moment);
        if (_taps != tapsBefore) {
            if (place.visitOnly) {
                _visited.insert(key);
            }
            if (std::string_view(place.path).ends_with("Retry button")) {
                ++_lostBonus;
                _letLose = false;
                _typed.clear();
                _wrongGuesses = 0;
                _keypadReady = false;
                _keypadFrames = 0;
            }
        }
        return true;
    }
    return false;
}

bool Autoplayer::PlayStart(Engine::Node& scene) {
    if (!visitEveryPanel || TapSettledButton(scene)) {
        return false;
    }
    if (const auto* start = scene.GetComponent<StartController>();
        start != nullptr && start->CatalogueFailed()) {
        return Pose("broken-catalogue", SettleFrames);
    }
    Engine::Node* gate = scene.FindInDescendants("Privacy gate");
    if (gate == nullptr || !gate->IsActiveInHierarchy()) {
        // The gate has just closed: the loading screen shows for a few frames.
        return _posed.contains("consent-gate") && Pose("loading");
    }
    if (IsOpen(scene, "Privacy panel")) {
        return false;  // sliding in or out
    }
    // Personalise opens the privacy panel; it takes taps once the age switch is on.
    if (SettleAndTap(ButtonAt(scene, "Privacy gate", "Content/Card/Personalize"), "")) {
        return true;
    }
    const auto* controller = gate->GetComponent<screens::PrivacyGatePanelController>();
    if (controller == nullptr || controller->ageToggle == nullptr ||
        controller->ageToggle->IsOn()) {
        return false;
    }
    return SettleAndTap(ButtonAt(scene, "Privacy gate", "Content/Card/Age"), "consent-gate");
}

bool Autoplayer::PlayHome(Engine::Node& scene) {
    auto* home = scene.GetComponent<HomeController>();
    if (home == nullptr || TapSettledButton(scene) || home->IsLoadingGame()) {
        return false;
    }
    if (visitEveryPanel) {
        // The settings close before their privacy panel opens: wait for both.
        if (IsOpen(scene, "Settings panel") || IsOpen(scene, "Privacy panel")) {
            return false;
        }
        if (!_visited.contains("Settings button")) {
            const std::uint64_t tapsBefore = _taps;
            const Engine::Node* settings = scene.FindInDescendants("Settings button");
            const bool waiting =
                SettleAndTap(settings != nullptr ? ButtonNode(*settings) : nullptr, "home");
            if (_taps != tapsBefore) {
                _visited.insert("Settings button");
            }
            return waiting;
        }
    }
    GameEngine& engine = GameEngine::Instance();
    const auto& packs = engine.Packs();
    const auto next = std::find_if(packs.begin(), packs.end(), [&engine](const auto& pack) {
        return !engine.PackIsFinished(pack);
    });
    if (next == packs.end()) {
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
        // Every picture is in after a second; the panel would close by itself after 3.5 s.
        ++_settled;
        if (_settled >= SettleFrames * 3 && Pose("emoji-panel")) {
            return true;
        }
        if (_settled >= SettleFrames * 4) {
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
        _makingWrongTry = false;
        _jokerDone = false;
    }
    // Once the tiles have come in and the first taps are still to be made.
    if (Pose("word-level", SettleFrames * 2)) {
        return true;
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
    // The letter the joker gave, once it has flown to its slot.
    if (std::any_of(letters.begin(), letters.end(),
                    [](const Letter& letter) { return letter.IsJokerLetter(); }) &&
        Pose("letter-joker-used", SettleFrames)) {
        return true;
    }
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
        if (_makingWrongTry && !engine.CurrentWordIsWrong()) {
            // Whatever is left completes the word, wrongly.
            const auto left =
                std::find_if(letters.begin(), letters.end(),
                             [](const Letter& letter) { return letter.IsOnKeyboard(); });
            return left != letters.end() && tapTile(*left);
        }
        // The whole wrong word in its error state, then its letters taken back one by one.
        if (_makingWrongTry && Pose("wrong-try", 3 * ErrorBlinkFrames)) {
            return true;
        }
        _makingWrongTry = false;
        return tapTile(*misplaced);
    }
    const auto empty = std::find(filled.begin(), filled.end(), false);
    if (empty == filled.end()) {
        return false;
    }
    const auto slot = static_cast<std::size_t>(empty - filled.begin());
    const char32_t expected = letters[slot].Character();
    // The keyboard holds the answer's letters only: a wrong try swaps the last two.
    const bool tryWrong = !_wrongTryDone && level % 2 == 0 && slot + 2 == filled.size();
    for (const Letter& letter : letters) {
        if (letter.IsOnKeyboard() && (letter.Character() == expected) != tryWrong) {
            if (tryWrong) {
                _wrongTryDone = true;
                _makingWrongTry = true;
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
    if (keypad == nullptr) {
        return false;
    }
    const std::string levelId = engine.GetLevelId().value_or("");
    if (levelId != _levelId) {
        _levelId = levelId;
        _typed.clear();
        _wrongGuesses = 0;
        _keypadReady = false;
        _keypadFrames = 0;
        // The first bonus level of the run is lost on time, then retried.
        _letLose = _lostBonus == 0;
    }
    if (!Tappable(keypad->Find("Key 0"))) {
        // Before the keypad comes in the countdown runs; once it has gone on a level left to
        // run out, the time is over.
        if (!_keypadReady) {
            return Pose("bonus-countdown", 4 * SettleFrames);
        }
        return _letLose && Pose("bonus-time-over", SettleFrames);
    }
    // The keypad fades in: a key is tapped once it has come to rest.
    _keypadReady = true;
    if (++_keypadFrames < SettleFrames || _letLose) {
        return false;
    }
    // A guess above the answer, then one below (when there is a number below), then the
    // answer: both hints show before the level is won.
    const int answer = engine.GetIntAnswer();
    const int guess = _wrongGuesses == 0                 ? answer + 1
                      : _wrongGuesses == 1 && answer > 0 ? answer - 1
                                                         : answer;
    const std::string wanted = std::to_string(guess);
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
    if (!Tappable(validate) || Pose("bonus-typing")) {
        return false;
    }
    if (guess != answer) {
        ++_wrongGuesses;
        ++_wrongTries;
    }
    _typed.clear();
    Tap(*validate);
    Pose(guess > answer   ? "bonus-less"
         : guess < answer ? "bonus-more"
                          : "bonus-success",
         guess == answer ? 3 * SettleFrames : SettleFrames);
    return true;
}

}  // namespace zib::controllers::scenes
