#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/model/bonus_level.h"
#include "game/model/level.h"
#include "game/model/level_progression.h"
#include "game/model/pack.h"
#include "platform/events/event.h"

namespace zib::models {

// The rule keeper of the game: holds the catalogue, knows the chosen pack, decides whether a
// word level or a bonus number level comes next, runs the level in progress and records
// progress. Screens change the level only through it and animate what it reports.
class GameEngine {
public:
    enum class LevelType { None = 0, Word = 1, Digit = 2 };
    enum class LetterStrategy { None = 0, Progressive = 1, FullLine = 2 };

    // Every keyboard holds exactly the letters of its answer.
    static constexpr LetterStrategy LETTER_STRATEGY = LetterStrategy::None;
    static constexpr int MAX_DIGIT_COUNT_IN_ANSWER = 5;

    // After each letter move: the letter, then whether the current word is found and wrong.
    Platform::Event<void(const Letter&, bool, bool)> OnLetterCanMoved;

    // The single engine, created on first use and never destroyed.
    static GameEngine& Instance();

    GameEngine(const GameEngine&) = delete;
    GameEngine& operator=(const GameEngine&) = delete;

    // Loads the catalogue of the localizer's current locale (English when it has none).
    void Setup();
    // The same with a given locale. Forgets the selected pack and any level in progress, since
    // they belonged to the catalogue being replaced.
    void Setup(std::string_view locale);

    const std::vector<Pack>& Packs() const { return _packs; }
    // The selected pack, else the first one. Throws InvalidOperationError without packs.
    const Pack& CurrentPack() const;
    // `pack` is one of Packs() (matched by id). Throws std::invalid_argument otherwise.
    void SelectPack(const Pack& pack);
    void StartLevel();
    void Reset();

    LevelType GetLevelType() const { return _levelType; }
    std::optional<std::string> GetLevelId() const;
    std::optional<std::string> GetLevelDetails() const;
    std::optional<std::string> GetLevelSourceURL() const;
    std::string GetFact() const;
    const std::vector<std::string>& GetAnswers() const;
    int GetIntAnswer() const;
    int GetIndexCurrentWord() const;
    std::vector<bool> GetWordsState();
    const std::vector<Letter>& GetLetters() const;
    const std::vector<Letter>& GetLetters(int indexWord) const;
    // Word state questions; false while no word level runs.
    bool WordIsFound(int indexWord);
    bool WordIsWrong(int indexWord);
    bool CurrentWordIsFound();
    bool CurrentWordIsWrong();
    bool LevelIsFinished();
    bool SetSelectedWord(int indexWord);

    void PlayLetter(const Letter& letter);
    bool LetterJokerIsAvailable();
    void UseLetterJoker();
    bool HasDiscoveredLetterJoker() const;
    bool EmojisJokerIsAvailable();
    bool EmojiJokerIsUsed() const;
    std::string UseEmojiJoker();
    bool HasDiscoveredEmojiJoker() const;
    void UseFriendJoker();
    bool HasDiscoveredFriendJoker() const;

    // Appends a digit (0 to 9) and returns the number's text; at most five digits are kept.
    std::string PlayNumber(int digit);
    std::string DeleteNumber();
    // 1 when the guess is below the answer, -1 above, 0 equal; the guess is cleared.
    int ValidateNumber();

    bool PackIsFinished(const Pack& pack) const;
    bool CurrentPackIsFinished() const;
    bool GameIsFinished() const;

    // Extra letters of an answer with `letterCount` playable characters, after
    // `solvedLevels` solved levels of the pack.
    static int CountUselessLetters(LetterStrategy strategy, int letterCount, int solvedLevels);

private:
    GameEngine() = default;

    void CheckSetup() const;
    void CheckLevelStarted() const;
    // A field of the bonus or word level in progress; absent when no level runs.
    template <typename Read>
    std::optional<std::string> FromCurrentLevel(Read read) const;
    std::vector<int> GetCountUselessLetters() const;
    std::string LevelLabel(int index) const;
    void MoveLetter(const Letter& letter, bool levelWasFinished);
    void FinishWordLevel();
    std::string CurrentNumberText() const;

    const Pack* _selectedPack = nullptr;  // into _packs
    std::vector<Pack> _packs;
    const std::vector<Level>* _levels = nullptr;            // of the current pack
    const std::vector<BonusLevel>* _bonusLevels = nullptr;  // of the current pack
    const Level* _level = nullptr;
    const BonusLevel* _bonusLevel = nullptr;
    std::optional<LevelProgression> _levelProgression;
    int _currentIndexWord = 0;
    LevelType _levelType = LevelType::None;
    std::int64_t _currentNumber = 0;
};

}  // namespace zib::models
