#include "game/support/progress.h"

#include "game/support/constants.h"
#include "library/storage/pref_storage.h"

namespace zib::appendix {

using Corvix::Storage::PrefStorage;

int Progress::GetLevel(const models::Pack& pack) {
    return PrefStorage::GetInt(Constants::LEVEL_KEY, &pack);
}

void Progress::SetLevel(const models::Pack& pack, int value) {
    PrefStorage::SetInt(Constants::LEVEL_KEY, value, &pack);
}

int Progress::GetBonusLevel(const models::Pack& pack) {
    return PrefStorage::GetInt(Constants::BONUS_LEVEL_KEY, &pack);
}

void Progress::SetBonusLevel(const models::Pack& pack, int value) {
    PrefStorage::SetInt(Constants::BONUS_LEVEL_KEY, value, &pack);
}

bool Progress::IsBonusLevel(const models::Pack& pack) {
    const int level = GetLevel(pack);
    const int bonusLevel = GetBonusLevel(pack);
    return level > 0 && bonusLevel < static_cast<int>(pack.bonus_levels.size()) &&
           level / Constants::LEVEL_COUNT_BETWEEN_BONUS_LEVEL == bonusLevel + 1;
}

}  // namespace zib::appendix
