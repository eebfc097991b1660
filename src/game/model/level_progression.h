#pragma once

#include <string>
#include <vector>

#include "game/model/level.h"
#include "game/model/pack.h"
#include "game/model/word_progression.h"

namespace zib::models {

// The state of the word level in progress: one word progression per answer. Every change is
// saved at once under the pack's "progress.progression", so a level left in the middle comes
// back as it was when it starts again.
class LevelProgression {
public:
    // Builds fresh words for the level's answers, `extraCounts[i]` filler letters for answer i,
    // then takes over the saved state when it belongs to this level.
    LevelProgression(const Pack& pack, const Level& level, const std::vector<int>& extraCounts);

    const std::string& LevelId() const { return _levelID; }
    int WordCount() const { return static_cast<int>(_words.size()); }

    // Per word; an index outside the level's answers throws std::out_of_range.
    const std::vector<Letter>& GetLetters(int indexWord) const;
    bool EmojiJokerIsUsed(int indexWord) const;
    void UseEmojiJoker(int indexWord);
    std::vector<const Letter*> GetRandomLetterAvailableForJoker(int indexWord);
    void LetterPlayed(int indexWord, const Letter& letter);
    bool WordIsFound(int indexWord);
    bool WordIsWrong(int indexWord);

    bool IsFinished();
    // Lowest index of a word not found; -1 (with an error logged) when all are found.
    int GetIndexFirstWordNotFound();

    void Restore();
    void Save() const;

private:
    WordProgression& Word(int indexWord);
    const WordProgression& Word(int indexWord) const;

    std::string _levelID;
    std::vector<WordProgression> _words;
    const Pack* _pack;  // not owned: the engine's catalogue outlives every level
};

}  // namespace zib::models
