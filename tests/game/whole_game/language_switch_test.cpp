#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "game/support/progress.h"
#include "game/whole_game/game_session.h"
#include "game/whole_game/player.h"
#include "library/localize/localizer.h"

namespace {

using WholeGame::GameSession;
using WholeGame::Player;
using zib::appendix::Privacy;
using zib::appendix::Progress;
using zib::models::GameEngine;
using zib::models::Letter;
using LanguageSwitch = std::pair<std::string, std::string>;  // from, to

// Every ordered pair of shipped languages; none while only one catalogue ships.
std::vector<LanguageSwitch> LanguageSwitches() {
    std::vector<LanguageSwitch> switches;
    for (const std::string& from : GameSession::ShippedCatalogueLocales()) {
        for (const std::string& to : GameSession::ShippedCatalogueLocales()) {
            if (from != to) {
                switches.emplace_back(from, to);
            }
        }
    }
    return switches;
}

class LanguageSwitchTest : public ::testing::TestWithParam<LanguageSwitch> {};
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(LanguageSwitchTest);

TEST_P(LanguageSwitchTest, ProgressFollowsThePackIdIntoTheOtherLanguage) {
    const auto& [from, to] = GetParam();
    GameSession session({from, Privacy::Consent::Agree, Privacy::Consent::Agree, nullptr});
    session.Start();
    GameEngine& engine = session.Engine();
    Player player(engine);
    session.OpenPack("pack_animals");
    for (int level = 0; level < 2; ++level) {
        engine.StartLevel();
        player.SolveLevel(false);
    }
    // A tile placed in the third level, then the language changed in the settings.
    engine.StartLevel();
    const std::vector<std::string> answersBefore = engine.GetAnswers();
    player.Tap(*player.KeyboardTile(0, player.SlotCharacters(0).at(0)));
    ASSERT_FALSE(HasFatalFailure());
    Corvix::Localize::Localizer::SelectLocale(to);

    session.Restart();
    EXPECT_EQ(Corvix::Localize::Localizer::Instance().CurrentLocale(), to);
    const auto& pack = session.ReopenStoredPack();
    EXPECT_EQ(Progress::GetLevel(pack), 2);
    engine.StartLevel();
    ASSERT_EQ(engine.GetLevelId(), pack.levels.at(2).id);
    EXPECT_EQ(engine.GetAnswers(), pack.levels.at(2).answers);
    if (engine.GetAnswers() != answersBefore) {
        // The tile belonged to a word of the other language: this word starts afresh.
        for (const Letter& letter : engine.GetLetters(0)) {
            EXPECT_TRUE(letter.IsOnKeyboard()) << letter.CharacterText();
        }
    }
    player.SolveLevel(false);
    EXPECT_TRUE(engine.LevelIsFinished());
    EXPECT_EQ(Progress::GetLevel(pack), 3);
}

INSTANTIATE_TEST_SUITE_P(ShippedCatalogues, LanguageSwitchTest,
                         ::testing::ValuesIn(LanguageSwitches()), [](const auto& info) {
                             return info.param.first + "To" + info.param.second;
                         });

}  // namespace
