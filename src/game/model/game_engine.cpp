#include "game/model/game_engine.h"

#include <algorithm>
#include <stdexcept>

#include "game/model/game_data.h"
#include "game/model/model_errors.h"
#include "game/support/progress.h"
#include "library/analytics/analytics.h"
#include "library/localize/localizer.h"
#include "platform/text/percent_decode.h"
#include "platform/text/text_format.h"
#include "platform/text/unicode.h"

namespace zib::models {

using appendix::Progress;

GameEngine& GameEngine::Instance() {
    // Never destroyed: screens may still reach the engine while the process shuts down.
    static GameEngine* const sharedInstance = new GameEngine();
    return *sharedInstance;
}

void GameEngine::Setup() {
    Setup(Corvix::Localize::Localizer::Instance().CurrentLocale());
}

void GameEngine::Setup(std::string_view locale) {
    GameData data = GameData::Load(locale);
    _levelProgression.reset();
    _level = nullptr;
    _bonusLevel = nullptr;
    _levels = nullptr;
    _bonusLevels = nullptr;
    _selectedPack = nullptr;
    _levelType = LevelType::None;
    _currentIndexWord = 0;
    _currentNumber = 0;
    _packs = std::move(data.packs);
}

const Pack& GameEngine::CurrentPack() const {
    if (_selectedPack != nullptr) {
        return *_selectedPack;
    }
    if (_packs.empty()) {
        throw InvalidOperationError("Game engine isn't setup.");
    }
    return _packs.front();
}

void GameEngine::SelectPack(const Pack& pack) {
    auto it = std::find_if(_packs.begin(), _packs.end(),
                           [&](const Pack& candidate) { return &candidate == &pack; });
    if (it == _packs.end()) {
        it = std::find_if(_packs.begin(), _packs.end(),
                          [&](const Pack& candidate) { return candidate.id == pack.id; });
    }
    if (it == _packs.end()) {
        throw std::invalid_argument(Platform::Format(
            "Pack '{0}' is not in the loaded catalogue; select one of Packs().", pack.id));
    }
    _selectedPack = &*it;
    _levels = &CurrentPack().levels;
    _bonusLevels = &CurrentPack().bonus_levels;
    _levelType = LevelType::None;
}

void GameEngine::CheckSetup() const {
    if (_levels == nullptr || _bonusLevels == nullptr) {
        throw InvalidOperationError("Game engine isn't setup.");
    }
}

void GameEngine::CheckLevelStarted() const {
    if (_levelType == LevelType::Digit && _bonusLevel == nullptr) {
        throw InvalidOperationError("Bonus level isn't started.");
    }
    if (_levelType == LevelType::Word && (_level == nullptr || !_levelProgression)) {
        throw InvalidOperationError("Level isn't started.");
    }
}

std::string GameEngine::LevelLabel(int index) const {
    return Platform::Format("{0}_{1}", CurrentPack().id, index);
}

void GameEngine::StartLevel() {
    CheckSetup();
    _level = nullptr;
    _levelProgression.reset();
    _currentIndexWord = 0;
    if (GameIsFinished()) {
        // Nothing is started, so nothing of an earlier level may still answer questions.
        _levelType = LevelType::None;
        return;
    }
    const Pack& pack = CurrentPack();
    const int level = Progress::GetLevel(pack);
    const int bonusLevel = Progress::GetBonusLevel(pack);

    if (Progress::IsBonusLevel(pack)) {
        if (bonusLevel < 0) {
            _levelType = LevelType::None;
            throw InvalidOperationError(Platform::Format(
                "Pack '{0}' has no bonus level {1} to start.", pack.id, bonusLevel));
        }
        _levelType = LevelType::Digit;
        _currentNumber = 0;
        _bonusLevel = &(*_bonusLevels)[bonusLevel];
        Corvix::Analytics::Analytics::LogEvent("bonus_level_start",
                                               {{"level", LevelLabel(bonusLevel)}});
        Progress::SetBonusLevel(pack, bonusLevel + 1);
        return;
    }

    // Progress beyond the pack's word levels (a catalogue with more bonus levels than its word
    // levels allow) would otherwise index past the end.
    if (level < 0 || level >= static_cast<int>(_levels->size())) {
        _levelType = LevelType::None;
        throw InvalidOperationError(
            Platform::Format("Pack '{0}' has no word level {1} to start.", pack.id, level));
    }
    _levelType = LevelType::Word;
    _level = &(*_levels)[level];
    _levelProgression.emplace(pack, *_level, GetCountUselessLetters());
    if (_levelProgression->IsFinished()) {
        // No answer, or answers without a playable letter: there would be no word to play.
        _levelProgression.reset();
        _level = nullptr;
        _levelType = LevelType::None;
        throw InvalidOperationError(Platform::Format(
            "Level '{0}' of pack '{1}' has no letter to play.", (*_levels)[level].id, pack.id));
    }
    _currentIndexWord = _levelProgression->GetIndexFirstWordNotFound();
    Corvix::Analytics::Analytics::LogEvent("classic_level_start", {{"level", LevelLabel(level)}});
}

void GameEngine::Reset() {
    _level = nullptr;
    _levelProgression.reset();
    _currentIndexWord = 0;
}

int GameEngine::CountUselessLetters(LetterStrategy strategy, int letterCount, int solvedLevels) {
    switch (strategy) {
        case LetterStrategy::None:
            return 0;
        case LetterStrategy::Progressive: {
            const int fullRows = (letterCount + 5) / 6;
            return std::min(6 * fullRows - letterCount, solvedLevels / 5);
        }
        case LetterStrategy::FullLine:
            if (letterCount <= 12) {
                return 12 - letterCount;
            }
            return letterCount <= 18 ? 18 - letterCount : 0;
    }
    return 0;
}

std::vector<int> GameEngine::GetCountUselessLetters() const {
    std::vector<int> counts;
    const int solved =
        LETTER_STRATEGY == LetterStrategy::None ? 0 : Progress::GetLevel(CurrentPack());
    for (const std::string& answer : _level->answers) {
        const std::u32string characters = Platform::Unicode::Decode(answer);
        const int letterCount =
            static_cast<int>(std::count_if(characters.begin(), characters.end(), [](char32_t c) {
                return !Letter::IsSpecialCharacter(c);
            }));
        counts.push_back(CountUselessLetters(LETTER_STRATEGY, letterCount, solved));
    }
    return counts;
}

template <typename Read>
std::optional<std::string> GameEngine::FromCurrentLevel(Read read) const {
    CheckLevelStarted();
    switch (_levelType) {
        case LevelType::Digit:
            return read(*_bonusLevel);
        case LevelType::Word:
            return read(*_level);
        case LevelType::None:
            break;
    }
    return std::nullopt;
}

std::optional<std::string> GameEngine::GetLevelId() const {
    return FromCurrentLevel([](const auto& level) { return level.id; });
}

std::optional<std::string> GameEngine::GetLevelDetails() const {
    return FromCurrentLevel([](const auto& level) { return level.details; });
}

std::optional<std::string> GameEngine::GetLevelSourceURL() const {
    return FromCurrentLevel(
        [](const auto& level) { return Platform::PercentDecode(level.source); });
}

std::string GameEngine::GetFact() const {
    return FromCurrentLevel([](const auto& level) { return level.fact; }).value_or(std::string());
}

const std::vector<std::string>& GameEngine::GetAnswers() const {
    CheckLevelStarted();
    if (_levelType != LevelType::Word) {
        throw InvalidOperationError("Can't get string answers, it's not a normal level.");
    }
    return _level->answers;
}

int GameEngine::GetIntAnswer() const {
    CheckLevelStarted();
    if (_levelType != LevelType::Digit) {
        throw InvalidOperationError("Can't get int answer, it's not a bonus level.");
    }
    return _bonusLevel->answer;
}

int GameEngine::GetIndexCurrentWord() const {
    CheckLevelStarted();
    if (_levelType != LevelType::Word) {
        throw InvalidOperationError("Can't get index current word, it's a digit level.");
    }
    return _currentIndexWord;
}

std::vector<bool> GameEngine::GetWordsState() {
    CheckLevelStarted();
    if (_levelType != LevelType::Word) {
        throw InvalidOperationError("Can't get words state, it's a digit level.");
    }
    std::vector<bool> states;
    for (int i = 0; i < _levelProgression->WordCount(); ++i) {
        states.push_back(_levelProgression->WordIsFound(i));
    }
    return states;
}

const std::vector<Letter>& GameEngine::GetLetters() const {
    return GetLetters(_currentIndexWord);
}

const std::vector<Letter>& GameEngine::GetLetters(int indexWord) const {
    CheckLevelStarted();
    if (_levelType != LevelType::Word) {
        throw InvalidOperationError("Can't get letters, it's not a normal level.");
    }
    return _levelProgression->GetLetters(indexWord);
}

bool GameEngine::WordIsFound(int indexWord) {
    CheckLevelStarted();
    return _levelType == LevelType::Word && _levelProgression->WordIsFound(indexWord);
}

bool GameEngine::WordIsWrong(int indexWord) {
    CheckLevelStarted();
    return _levelType == LevelType::Word && _levelProgression->WordIsWrong(indexWord);
}

bool GameEngine::CurrentWordIsFound() {
    return WordIsFound(_currentIndexWord);
}

bool GameEngine::CurrentWordIsWrong() {
    return WordIsWrong(_currentIndexWord);
}

bool GameEngine::LevelIsFinished() {
    CheckLevelStarted();
    return _levelType == LevelType::Word && _levelProgression->IsFinished();
}

bool GameEngine::SetSelectedWord(int indexWord) {
    CheckLevelStarted();
    if (_levelType != LevelType::Word) {
        throw InvalidOperationError("Can't select word, it's not a normal level.");
    }
    if (indexWord == _currentIndexWord || WordIsFound(indexWord)) {
        return false;
    }
    _currentIndexWord = indexWord;
    return true;
}

bool GameEngine::PackIsFinished(const Pack& pack) const {
    return Progress::GetLevel(pack) >= static_cast<int>(pack.levels.size()) &&
           Progress::GetBonusLevel(pack) >= static_cast<int>(pack.bonus_levels.size());
}

bool GameEngine::CurrentPackIsFinished() const {
    CheckSetup();
    return PackIsFinished(CurrentPack());
}

bool GameEngine::GameIsFinished() const {
    return std::all_of(_packs.begin(), _packs.end(),
                       [this](const Pack& pack) { return PackIsFinished(pack); });
}

}  // namespace zib::models
