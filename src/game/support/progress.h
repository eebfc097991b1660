#pragma once

#include "game/model/pack.h"

namespace zib::appendix {

// How far the player is in each pack, kept in the preference store.
class Progress {
public:
    // Word levels solved in the pack, which is also the index of the next word level.
    static int GetLevel(const models::Pack& pack);
    static void SetLevel(const models::Pack& pack, int value);
    // Bonus levels started in the pack (a retry takes one back), which is also the index of
    // the next bonus level.
    static int GetBonusLevel(const models::Pack& pack);
    static void SetBonusLevel(const models::Pack& pack, int value);
    // Whether the next level of the pack is a bonus level: bonus level k follows the solving
    // of word level 5(k+1) - 1.
    static bool IsBonusLevel(const models::Pack& pack);
};

}  // namespace zib::appendix
