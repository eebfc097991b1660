#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/support/constants.h"
#include "game/support/progress.h"
#include "game/support/virtual_currency.h"
#include "game/whole_game/analytics_traffic.h"
#include "game/whole_game/game_session.h"
#include "game/whole_game/player.h"
#include "library/localize/localizer.h"
#include "platform/text/unicode.h"

namespace {

using WholeGame::AnalyticsTraffic;
using WholeGame::GameSession;
using WholeGame::Player;
using zib::appendix::Privacy;
using zib::appendix::Progress;
using zib::appendix::VirtualCurrency;
using zib::models::GameEngine;
using zib::models::Letter;

// A French device, and no remote document: the defaults stay in force.
class FrenchCatalogueTest : public ::testing::Test {
protected:
    void SetUp() override { session.Start(); }

    std::u32string Keyboard(int word) {
        std::u32string tiles;
        for (const Letter& letter : session.Engine().GetLetters(word)) {
            tiles.push_back(letter.Character());
        }
        std::sort(tiles.begin(), tiles.end());
        return tiles;
    }

    GameSession session{{"French", Privacy::Consent::Agree, Privacy::Consent::Agree, nullptr}};
    Player player{session.Engine()};
};

TEST_F(FrenchCatalogueTest, ThePackIdPlaysInFrenchWithTheAccentedTilesOfItsAnswers) {
    GameEngine& engine = session.Engine();
    EXPECT_EQ(Corvix::Localize::Localizer::Instance().CurrentLocale(), "French");
    const auto& pack = session.OpenPack("pack_animals");
    engine.StartLevel();

    ASSERT_EQ(engine.GetAnswers(), std::vector<std::string>{"ÉLÉPHANT"});
    // The keyboard holds the letters as the answer writes them, accents included.
    std::u32string expected = U"ÉLÉPHANT";
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(Keyboard(0), expected);

    player.SolveLevel(true);
    ASSERT_TRUE(engine.LevelIsFinished());
    std::u32string placed(8, U'_');
    for (const Letter& letter : engine.GetLetters(0)) {
        placed.at(letter.IndexInWord()) = letter.Character();
    }
    EXPECT_EQ(Platform::Unicode::Encode(placed), "ÉLÉPHANT");
    // Labels and progress keys use the pack id, whatever the language.
    EXPECT_EQ(Progress::GetLevel(pack), 1);
    EXPECT_EQ(VirtualCurrency::GetCoins(), zib::appendix::Constants::INITIAL_COINS_VALUE +
                                               zib::appendix::Constants::REWARD_WORD_LEVEL);
    EXPECT_EQ(
        GameSession::Sent("firebase"),
        AnalyticsTraffic()
            .LevelEvent("classic_level_start", "pack_animals_0")
            .LevelEvent("classic_level_end", "pack_animals_0", true)
            .Earn(zib::appendix::Constants::REWARD_WORD_LEVEL, "reward", "word.level.complete")
            .Firebase());
}

TEST_F(FrenchCatalogueTest, TheLetterJokerPlacesAccentedTilesInTheSlotsThatExpectThem) {
    GameEngine& engine = session.Engine();
    session.OpenPack("pack_animals");
    engine.StartLevel();
    ASSERT_EQ(engine.GetAnswers(), std::vector<std::string>{"ÉLÉPHANT"});

    // Eight jokers fill the word; every tile lands where the answer has its character.
    const std::u32string slots = player.SlotCharacters(0);
    while (!engine.LevelIsFinished()) {
        ASSERT_GT(player.BuyLetterJoker(), 0);
        ASSERT_FALSE(HasFatalFailure());
    }
    for (const Letter& letter : engine.GetLetters(0)) {
        EXPECT_TRUE(letter.IsJokerLetter());
        EXPECT_EQ(letter.Character(), slots.at(letter.IndexInWord())) << letter.CharacterText();
    }
}

}  // namespace
