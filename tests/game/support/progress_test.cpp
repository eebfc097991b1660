#include "game/support/progress.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/prefs/preference_store.h"
#include "support/temp_data_dir.h"

namespace {

using zib::appendix::Progress;
using zib::models::Pack;

class ProgressTest : public ::testing::Test {
protected:
    void SetUp() override { Platform::PreferenceStore::ResetDefault(); }
    void TearDown() override { Platform::PreferenceStore::ResetDefault(); }

    static Pack MakePack(const std::string& id, int levels, int bonusLevels) {
        Pack pack;
        pack.id = id;
        pack.levels.resize(levels);
        pack.bonus_levels.resize(bonusLevels);
        return pack;
    }

    TestSupport::TempDataDir dataDir;
};

TEST_F(ProgressTest, CountersAreKeptPerPackUnderTheirKeys) {
    const Pack animals = MakePack("pack_animals", 10, 2);
    const Pack sports = MakePack("pack_sports", 10, 2);
    EXPECT_EQ(Progress::GetLevel(animals), 0);
    EXPECT_EQ(Progress::GetBonusLevel(animals), 0);

    Progress::SetLevel(animals, 7);
    Progress::SetBonusLevel(animals, 1);
    Progress::SetLevel(sports, 3);

    Platform::PreferenceStore& store = Platform::PreferenceStore::Default();
    EXPECT_EQ(store.GetInt("progress.level.pack_animals", -1), 7);
    EXPECT_EQ(store.GetInt("progress.bonus.level.pack_animals", -1), 1);
    EXPECT_EQ(store.GetInt("progress.level.pack_sports", -1), 3);
    EXPECT_EQ(Progress::GetLevel(sports), 3);
    EXPECT_EQ(Progress::GetBonusLevel(sports), 0);
}

TEST_F(ProgressTest, ABonusLevelFollowsEveryFifthSolvedWordLevel) {
    struct Case {
        int levels;
        int bonusLevels;
        int solved;
        int bonusStarted;
        bool expected;
    };
    const std::vector<Case> cases = {
        {10, 2, 0, 0, false},  {10, 2, 4, 0, false}, {10, 2, 5, 0, true},
        {10, 2, 5, 1, false},  // bonus 0 already started
        {10, 2, 9, 1, false},  {10, 2, 10, 1, true}, {10, 2, 10, 2, false},
        {12, 2, 14, 2, false}, {7, 0, 5, 0, false},  // no bonus level in the pack
        {10, 1, 10, 1, false},
    };
    for (const Case& c : cases) {
        const Pack pack = MakePack("pack_cadence", c.levels, c.bonusLevels);
        Progress::SetLevel(pack, c.solved);
        Progress::SetBonusLevel(pack, c.bonusStarted);
        EXPECT_EQ(Progress::IsBonusLevel(pack), c.expected)
            << c.levels << "/" << c.bonusLevels << " L=" << c.solved << " B=" << c.bonusStarted;
    }
}

}  // namespace
