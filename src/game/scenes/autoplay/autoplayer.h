#pragma once

#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <string_view>

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace Engine {
class Node;
}

namespace zib::controllers::scenes {

// Plays the game through its own screens, as a player's finger would: every frame it looks at
// what is on screen and taps where the tiles, keys and buttons are drawn, through the real
// input dispatch. It plays every pack of the catalogue from the home screen to its end, with
// wrong tries, the three jokers, one lost bonus level with its retry, and the finished packs'
// panels, and quits once every pack is finished. It sits on the node kept across scenes.
class Autoplayer : public Engine::Component {
public:
    // Frames between the end of one tap and the next: long enough for a tile's flight, short
    // enough to keep a whole pack quick.
    static constexpr int PauseFrames = 16;
    // Frames a button must have been tappable before it is tapped (its panel has slid in).
    static constexpr int SettleFrames = 20;

    // Called after each tap with its canvas point, for a log of the run.
    std::function<void(Engine::Vec2)> onTap;
    // Called once every pack is finished and the home screen is back.
    std::function<void()> onFinished;
    // Called once for each moment of the run worth a picture (the names of `ScreenTour`), at
    // the start of a frame whose previous frame shows it: the player holds its taps while a
    // moment is coming. Without it the player never holds.
    std::function<void(std::string_view moment)> onMoment;
    // Also answers the consent gate through its privacy panel, and opens the settings with
    // their privacy panel and the error report once each, as a curious new player would.
    bool visitEveryPanel = false;

    bool IsFinished() const { return _finished; }
    std::uint64_t Taps() const { return _taps; }
    int LostBonusLevels() const { return _lostBonus; }
    int WrongTries() const { return _wrongTries; }
    int LetterJokers() const { return _letterJokers; }
    int EmojiJokers() const { return _emojiJokers; }
    int FriendJokers() const { return _friendJokers; }

    // Puts an autoplayer on the loop's node kept across scenes.
    static Autoplayer& Attach(Engine::Node& survivorsRoot);

protected:
    void Update(float deltaSeconds) override;

private:
    bool PlayStart(Engine::Node& scene);
    bool PlayHome(Engine::Node& scene);
    bool PlayGame(Engine::Node& scene);
    bool PlayWordLevel(Engine::Node& scene);
    bool PlayDigitLevel(Engine::Node& scene);
    // Taps the first panel button under `scene` (end panels, tutorials, joker explanations)
    // once it has been tappable long enough; true while one is there.
    bool TapSettledButton(Engine::Node& scene);
    // Taps `button` once it has been tappable for SettleFrames frames in a row, after showing
    // `moment` (may be empty) first; true while it is waiting for it.
    bool SettleAndTap(const Engine::Node* button, std::string_view moment);
    // Holds the taps for `frames` frames after this one, then reports `moment`; true when the
    // moment is new and so the caller should wait.
    bool Pose(std::string_view moment, int frames = 0);
    void Tap(Engine::Vec2 at);
    void Tap(const Engine::Node& node);

    bool _releasePending = false;
    Engine::Vec2 _pressedAt;
    int _pause = 0;
    int _settled = 0;  // frames the same button has been tappable
    const Engine::Node* _settling = nullptr;
    Engine::Vec2 _settledAt;    // where the settling button was, in canvas units
    Engine::Vec2 _settledSize;  // and its drawn size
    bool _finished = false;
    std::uint64_t _taps = 0;
    int _lostBonus = 0;
    int _wrongTries = 0;
    int _letterJokers = 0;
    int _emojiJokers = 0;
    int _friendJokers = 0;
    // The level being played, to plan its extras once.
    std::string _levelId;
    bool _wrongTryDone = false;
    bool _makingWrongTry = false;  // a wrong letter is placed and the word not yet complete
    bool _jokerDone = false;
    bool _letLose = false;
    std::string _typed;         // digits typed for the bonus level in progress
    int _wrongGuesses = 0;      // wrong guesses made on the bonus level in progress
    bool _keypadReady = false;  // the bonus level's keypad has taken digits
    int _keypadFrames = 0;      // frames the keypad has been tappable
    // The moment being held for and the frames left before it is reported.
    std::string _pose;
    int _poseFrames = 0;
    std::set<std::string, std::less<>> _posed;
    std::set<std::string, std::less<>> _visited;  // panels opened only for the visit
};

}  // namespace zib::controllers::scenes
