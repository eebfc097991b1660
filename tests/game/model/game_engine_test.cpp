#include "game/model/game_engine.h"

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/model/engine_fixture.h"
#include "game/model/model_errors.h"
#include "game/support/virtual_currency.h"
#include "library/localize/localizer.h"
#include "platform/device/device_language.h"
#include "support/log_capture.h"

namespace {

using Json = nlohmann::ordered_json;
using ModelTests::EngineTest;
using ModelTests::KeyboardLetter;
using zib::appendix::Progress;
using zib::models::InvalidOperationError;

using GameEngineStart = EngineTest;

TEST_F(GameEngineStart, AFreshPackStartsItsFirstWordLevel) {
    Select("pack_animals");
    engine.StartLevel();

    EXPECT_EQ(engine.GetLevelType(), GameEngine::LevelType::Word);
    EXPECT_EQ(engine.GetLevelId(), "animals_0");
    EXPECT_EQ(engine.GetFact(), "A {0} in a {1}.");
    EXPECT_EQ(engine.GetAnswers(), (std::vector<std::string>{"ICE CREAM", "CONE"}));
    EXPECT_EQ(engine.GetLevelDetails(), "Cold and sweet.");
    EXPECT_EQ(engine.GetLevelSourceURL(), "facts/ice cream?a=1");
    EXPECT_EQ(engine.GetIndexCurrentWord(), 0);
    EXPECT_EQ(engine.GetWordsState(), (std::vector<bool>{false, false}));
    EXPECT_EQ(engine.GetLetters().size(), 8u);
    EXPECT_EQ(engine.GetLetters(1).size(), 4u);
    EXPECT_EQ(analytics.Calls(),
              (std::vector<Json>{{{"event", "classic_level_start"},
                                  {"parameters", {{"level", "pack_animals_0"}}}}}));
    // A level is not saved when it is created.
    EXPECT_EQ(SavedProgression("pack_animals"), "");
}

TEST_F(GameEngineStart, PlaysBonusLevelsEveryFiveWordLevelsUntilThePackIsFinished) {
    struct Case {
        const char* pack;
        std::vector<std::string> order;
    };
    const std::vector<Case> cases = {
        {"pack_animals",
         {"animals_0", "animals_1", "animals_2", "animals_3", "animals_4", "animals_bonus_0",
          "animals_5", "animals_6", "animals_7", "animals_8", "animals_9", "animals_bonus_1",
          "animals_10", "animals_11"}},
        {"pack_short",
         {"short_0", "short_1", "short_2", "short_3", "short_4", "short_5", "short_6"}},
    };
    for (const Case& c : cases) {
        Select(c.pack);
        std::vector<std::string> played;
        while (!engine.CurrentPackIsFinished() && played.size() < 20) {
            engine.StartLevel();
            played.push_back(engine.GetLevelId().value_or("none"));
            if (engine.GetLevelType() == GameEngine::LevelType::Word) {
                SolveLevel();
            }
        }
        EXPECT_EQ(played, c.order) << c.pack;
        EXPECT_TRUE(engine.PackIsFinished(PackWithId(c.pack))) << c.pack;
    }
    EXPECT_FALSE(engine.GameIsFinished());
}

TEST_F(GameEngineStart, ABonusLevelMovesItsCounterWhenItStarts) {
    Select("pack_animals");
    const Pack& pack = PackWithId("pack_animals");
    Progress::SetLevel(pack, 10);
    Progress::SetBonusLevel(pack, 1);
    analytics.Clear();

    engine.StartLevel();

    EXPECT_EQ(engine.GetLevelType(), GameEngine::LevelType::Digit);
    EXPECT_EQ(engine.GetLevelId(), "animals_bonus_1");
    EXPECT_EQ(engine.GetIntAnswer(), 42);
    EXPECT_EQ(engine.GetFact(), "How many?");
    EXPECT_EQ(Progress::GetBonusLevel(pack), 2);
    EXPECT_EQ(analytics.Calls(),
              (std::vector<Json>{{{"event", "bonus_level_start"},
                                  {"parameters", {{"level", "pack_animals_1"}}}}}));

    // Closed during the bonus level: the next run goes on with the next word level.
    Restart("pack_animals");
    engine.StartLevel();
    EXPECT_EQ(engine.GetLevelId(), "animals_10");
}

TEST_F(GameEngineStart, SolvingTheLastWordRecordsTheLevelAndCreditsCoinsAtOnce) {
    Select("pack_short");
    const Pack& pack = PackWithId("pack_short");
    Progress::SetLevel(pack, 3);
    engine.StartLevel();
    analytics.Clear();
    int levelSeenByListener = -1;
    Platform::Connection connection = engine.OnLetterCanMoved.Connect(
        [&](const Letter&, bool, bool) { levelSeenByListener = Progress::GetLevel(pack); });

    engine.PlayLetter(KeyboardLetter(engine.GetLetters(), U'I'));
    engine.PlayLetter(KeyboardLetter(engine.GetLetters(), U'C'));
    EXPECT_FALSE(engine.LevelIsFinished());
    engine.PlayLetter(KeyboardLetter(engine.GetLetters(), U'E'));

    EXPECT_TRUE(engine.LevelIsFinished());
    EXPECT_EQ(levelSeenByListener, 3);  // the event comes before the level is recorded
    EXPECT_EQ(Progress::GetLevel(pack), 4);
    EXPECT_EQ(zib::appendix::VirtualCurrency::GetCoins(), 2010);
    EXPECT_EQ(analytics.Calls(),
              (std::vector<Json>{
                  {{"event", "classic_level_end"},
                   {"parameters", {{"level", "pack_short_3"}, {"success", true}}}},
                  {{"earn", "coins"},
                   {"amount", 10},
                   {"itemType", "reward"},
                   {"itemId", "word.level.complete"}},
              }));
}

TEST_F(GameEngineStart, SolvingTheSecondWordFirstReturnsToTheFirst) {
    Select("pack_animals");
    engine.StartLevel();
    ASSERT_TRUE(engine.SetSelectedWord(1));
    SolveCurrentWord();

    EXPECT_EQ(engine.GetIndexCurrentWord(), 0);
    EXPECT_EQ(engine.GetWordsState(), (std::vector<bool>{false, true}));
    EXPECT_FALSE(engine.LevelIsFinished());
    SolveCurrentWord();
    EXPECT_TRUE(engine.LevelIsFinished());
    EXPECT_EQ(Progress::GetLevel(PackWithId("pack_animals")), 1);
}

TEST_F(GameEngineStart, EveryMoveIsReportedWithTheStateOfTheCurrentWord) {
    Select("pack_short");
    engine.StartLevel();  // SUN
    std::vector<std::tuple<const Letter*, bool, bool>> moves;
    Platform::Connection connection =
        engine.OnLetterCanMoved.Connect([&](const Letter& letter, bool found, bool wrong) {
            moves.emplace_back(&letter, found, wrong);
        });
    const Letter& n = KeyboardLetter(engine.GetLetters(), U'N');
    const Letter& u = KeyboardLetter(engine.GetLetters(), U'U');
    const Letter& s = KeyboardLetter(engine.GetLetters(), U'S');

    for (const Letter* letter : {&n, &u, &s, &n, &s, &n}) {
        engine.PlayLetter(*letter);
    }

    using Move = std::tuple<const Letter*, bool, bool>;
    EXPECT_EQ(moves, (std::vector<Move>{{&n, false, false},
                                        {&u, false, false},
                                        {&s, false, true},
                                        {&n, false, false},
                                        {&s, false, false},
                                        {&n, false, false}}));
    EXPECT_EQ(ModelTests::SlotsOf(engine.GetLetters()), "NU_");
}

TEST_F(GameEngineStart, TapsThatCannotMoveAnythingChangeNothing) {
    Select("pack_animals");
    engine.StartLevel();
    engine.SetSelectedWord(1);
    SolveCurrentWord();  // CONE found, back on ICE CREAM
    engine.UseLetterJoker();
    const Letter* joker = nullptr;
    for (const Letter& letter : engine.GetLetters(0)) {
        if (letter.IsJokerLetter()) {
            joker = &letter;
        }
    }
    ASSERT_NE(joker, nullptr);

    const std::string saved = SavedProgression("pack_animals");
    int events = 0;
    Platform::Connection connection =
        engine.OnLetterCanMoved.Connect([&](const Letter&, bool, bool) { ++events; });
    const std::vector<std::pair<const char*, const Letter*>> taps = {
        {"a letter of another word", &engine.GetLetters(1)[0]},
        {"a joker letter", joker},
    };
    for (const auto& [name, letter] : taps) {
        engine.PlayLetter(*letter);
        EXPECT_EQ(events, 0) << name;
        EXPECT_EQ(SavedProgression("pack_animals"), saved) << name;
    }

    // Any letter of a solved word, once it is the current word again.
    SolveCurrentWord();
    ASSERT_TRUE(engine.LevelIsFinished());
    EXPECT_FALSE(engine.SetSelectedWord(1));
    events = 0;
    engine.PlayLetter(engine.GetLetters(0)[0]);
    EXPECT_EQ(events, 0);
}

TEST_F(GameEngineStart, SelectingAWord) {
    Select("pack_animals");
    engine.StartLevel();
    EXPECT_FALSE(engine.SetSelectedWord(0));  // already current
    EXPECT_TRUE(engine.SetSelectedWord(1));
    EXPECT_EQ(engine.GetIndexCurrentWord(), 1);
    SolveCurrentWord();
    EXPECT_FALSE(engine.SetSelectedWord(1));  // solved
    EXPECT_EQ(engine.GetIndexCurrentWord(), 0);
    EXPECT_THROW(engine.SetSelectedWord(2), std::out_of_range);
}

TEST_F(GameEngineStart, NumberGuess) {
    Select("pack_animals");
    Progress::SetLevel(PackWithId("pack_animals"), 5);
    engine.StartLevel();
    ASSERT_EQ(engine.GetIntAnswer(), 1969);

    std::vector<std::string> typed;
    for (int digit : {1, 2, 3, 4, 5, 6}) {
        typed.push_back(engine.PlayNumber(digit));
    }
    EXPECT_EQ(typed, (std::vector<std::string>{"1", "12", "123", "1234", "12345", "12345"}));
    EXPECT_EQ(engine.DeleteNumber(), "1234");
    EXPECT_EQ(engine.ValidateNumber(), 1);
    EXPECT_EQ(engine.DeleteNumber(), "");  // the guess was cleared

    EXPECT_EQ(engine.PlayNumber(0), "0");
    EXPECT_EQ(engine.PlayNumber(7), "7");
    EXPECT_EQ(engine.PlayNumber(0), "70");
    EXPECT_EQ(engine.DeleteNumber(), "7");
    EXPECT_EQ(engine.DeleteNumber(), "");
    EXPECT_EQ(engine.PlayNumber(9), "9");
    EXPECT_THROW(engine.PlayNumber(10), std::invalid_argument);
    EXPECT_THROW(engine.PlayNumber(-1), std::invalid_argument);
    engine.ValidateNumber();

    struct Guess {
        std::vector<int> digits;
        int expected;
    };
    for (const Guess& guess : std::vector<Guess>{{{2, 0, 0, 0}, -1},
                                                 {{1, 9, 0, 0}, 1},
                                                 {{1, 9, 6, 9}, 0},
                                                 {{}, 1},
                                                 {{9, 9, 9, 9, 9}, -1}}) {
        for (int digit : guess.digits) {
            engine.PlayNumber(digit);
        }
        EXPECT_EQ(engine.ValidateNumber(), guess.expected);
        EXPECT_EQ(engine.DeleteNumber(), "");
    }
}

TEST_F(GameEngineStart, OperationsInTheWrongStateFailWithTheirMessage) {
    struct Case {
        const char* name;
        std::function<void(EngineTest&)> prepare;
        std::function<void(GameEngine&)> call;
        std::string message;
    };
    auto wordLevel = [](EngineTest& t) {
        t.Select("pack_animals");
        t.engine.StartLevel();
    };
    auto bonusLevel = [](EngineTest& t) {
        t.Select("pack_animals");
        Progress::SetLevel(t.PackWithId("pack_animals"), 5);
        Progress::SetBonusLevel(t.PackWithId("pack_animals"), 0);
        t.engine.StartLevel();
    };
    auto nothing = [](EngineTest&) {};
    const std::vector<Case> cases = {
        {"start before a pack is selected", nothing, [](GameEngine& e) { e.StartLevel(); },
         "Game engine isn't setup."},
        {"pack finished before a pack is selected", nothing,
         [](GameEngine& e) { e.CurrentPackIsFinished(); }, "Game engine isn't setup."},
        {"answers of a bonus level", bonusLevel, [](GameEngine& e) { e.GetAnswers(); },
         "Can't get string answers, it's not a normal level."},
        {"current word of a bonus level", bonusLevel,
         [](GameEngine& e) { e.GetIndexCurrentWord(); },
         "Can't get index current word, it's a digit level."},
        {"words state of a bonus level", bonusLevel, [](GameEngine& e) { e.GetWordsState(); },
         "Can't get words state, it's a digit level."},
        {"letters of a bonus level", bonusLevel, [](GameEngine& e) { e.GetLetters(); },
         "Can't get letters, it's not a normal level."},
        {"letters of a word of a bonus level", bonusLevel, [](GameEngine& e) { e.GetLetters(0); },
         "Can't get letters, it's not a normal level."},
        {"select a word of a bonus level", bonusLevel, [](GameEngine& e) { e.SetSelectedWord(0); },
         "Can't select word, it's not a normal level."},
        {"number answer of a word level", wordLevel, [](GameEngine& e) { e.GetIntAnswer(); },
         "Can't get int answer, it's not a bonus level."},
        {"fact after a reset",
         [&](EngineTest& t) {
             wordLevel(t);
             t.engine.Reset();
         },
         [](GameEngine& e) { e.GetFact(); }, "Level isn't started."},
        {"letter joker after a reset",
         [&](EngineTest& t) {
             wordLevel(t);
             t.engine.Reset();
         },
         [](GameEngine& e) { e.UseLetterJoker(); }, "Level isn't started."},
    };
    for (const Case& c : cases) {
        Platform::PreferenceStore::Default().DeleteKey("progress.level.pack_animals");
        Platform::PreferenceStore::Default().DeleteKey("progress.bonus.level.pack_animals");
        engine.Setup("English");
        c.prepare(*this);
        try {
            c.call(engine);
            ADD_FAILURE() << "no error: " << c.name;
        } catch (const InvalidOperationError& error) {
            EXPECT_EQ(error.what(), c.message) << c.name;
        }
    }
}

TEST_F(GameEngineStart, QuestionsBeforeAnyLevelGiveEmptyAnswers) {
    Select("pack_animals");
    EXPECT_EQ(engine.GetLevelType(), GameEngine::LevelType::None);
    EXPECT_EQ(engine.GetLevelId(), std::nullopt);
    EXPECT_EQ(engine.GetLevelDetails(), std::nullopt);
    EXPECT_EQ(engine.GetLevelSourceURL(), std::nullopt);
    EXPECT_EQ(engine.GetFact(), "");
    EXPECT_FALSE(engine.LevelIsFinished());
    EXPECT_FALSE(engine.WordIsFound(0));
    EXPECT_FALSE(engine.LetterJokerIsAvailable());
    EXPECT_FALSE(engine.EmojisJokerIsAvailable());
    EXPECT_EQ(engine.UseEmojiJoker(), "");
    EXPECT_EQ(engine.ValidateNumber(), 0);
    EXPECT_TRUE(analytics.Calls().empty());
}

TEST_F(GameEngineStart, ContentThatCannotBePlayedFailsLoudlyInsteadOfReadingPastTheEnd) {
    Select("pack_broken");
    const Pack& pack = PackWithId("pack_broken");
    struct Case {
        int level;
        int bonusLevel;
        std::string message;
    };
    const std::vector<Case> cases = {
        {6, 1, "Level 'broken_empty' of pack 'pack_broken' has no letter to play."},
        {7, 1, "Level 'broken_dash' of pack 'pack_broken' has no letter to play."},
        // Two bonus levels for eight word levels: the second can never come, the pack never ends.
        {8, 1, "Pack 'pack_broken' has no word level 8 to start."},
        {2, -1, "Pack 'pack_broken' has no bonus level -1 to start."},
    };
    for (const Case& c : cases) {
        Progress::SetLevel(pack, c.level);
        Progress::SetBonusLevel(pack, c.bonusLevel);
        EXPECT_FALSE(engine.CurrentPackIsFinished());
        try {
            engine.StartLevel();
            ADD_FAILURE() << "no error for level " << c.level;
        } catch (const InvalidOperationError& error) {
            EXPECT_EQ(error.what(), c.message);
        }
        EXPECT_EQ(engine.GetLevelType(), GameEngine::LevelType::None);
    }
}

TEST_F(GameEngineStart, GameIsFinishedWhenEveryPackIs) {
    for (const Pack& pack : engine.Packs()) {
        EXPECT_FALSE(engine.GameIsFinished());
        Progress::SetLevel(pack, pack.TotalLevels());
        Progress::SetBonusLevel(pack, static_cast<int>(pack.bonus_levels.size()));
        EXPECT_TRUE(engine.PackIsFinished(pack));
    }
    EXPECT_TRUE(engine.GameIsFinished());
    Select("pack_short");
    engine.StartLevel();
    EXPECT_EQ(engine.GetLevelType(), GameEngine::LevelType::None);
}

TEST_F(GameEngineStart, AnEmptyCatalogueHasNoPackAndNothingToPlay) {
    ModelTests::FixtureAssets empty("empty");
    engine.Setup("English");
    EXPECT_TRUE(engine.Packs().empty());
    EXPECT_TRUE(engine.GameIsFinished());
    try {
        engine.CurrentPack();
        ADD_FAILURE() << "no error";
    } catch (const InvalidOperationError& error) {
        EXPECT_STREQ(error.what(), "Game engine isn't setup.");
    }
}

TEST_F(GameEngineStart, SelectingAPackFixesTheCurrentPack) {
    EXPECT_EQ(engine.CurrentPack().id, "pack_animals");  // the first one until a choice
    const Pack copy = PackWithId("pack_short");
    engine.SelectPack(copy);  // a copy still selects the engine's own pack
    EXPECT_EQ(&engine.CurrentPack(), &PackWithId("pack_short"));
    engine.StartLevel();
    EXPECT_EQ(engine.GetLevelId(), "short_0");
    engine.SelectPack(PackWithId("pack_animals"));
    EXPECT_EQ(engine.GetLevelType(), GameEngine::LevelType::None);

    Pack unknown;
    unknown.id = "pack_unknown";
    EXPECT_THROW(engine.SelectPack(unknown), std::invalid_argument);
    EXPECT_EQ(engine.CurrentPack().id, "pack_animals");
    // A new catalogue forgets the choice, which belonged to the old records.
    engine.Setup("English");
    EXPECT_THROW(engine.StartLevel(), InvalidOperationError);
}

TEST_F(GameEngineStart, SetupReadsTheCatalogueOfTheLocalizersLocale) {
    for (const char* language : {"French", "English"}) {
        ModelTests::FixtureAssets both("both");
        Platform::DeviceLanguage::SetOverride(language);
        Corvix::Localize::Localizer::ResetForTesting();
        engine.Setup();
        ASSERT_EQ(engine.Packs().size(), 1u);
        EXPECT_EQ(engine.Packs()[0].id, std::string(language) == "French" ? "pack_fr" : "pack_en");
    }
    Platform::DeviceLanguage::SetOverride("");
    Corvix::Localize::Localizer::ResetForTesting();
}

TEST(GameEngineLetters, ExtraLetterCountsOfEachStrategy) {
    using Strategy = zib::models::GameEngine::LetterStrategy;
    struct Case {
        Strategy strategy;
        int letters;
        int solved;
        int expected;
    };
    const std::vector<Case> cases = {
        {Strategy::None, 4, 40, 0},        {Strategy::Progressive, 4, 0, 0},
        {Strategy::Progressive, 4, 5, 1},  {Strategy::Progressive, 4, 14, 2},
        {Strategy::Progressive, 4, 50, 2}, {Strategy::Progressive, 6, 50, 0},
        {Strategy::Progressive, 7, 50, 5}, {Strategy::Progressive, 7, 19, 3},
        {Strategy::FullLine, 4, 0, 8},     {Strategy::FullLine, 12, 0, 0},
        {Strategy::FullLine, 13, 0, 5},    {Strategy::FullLine, 18, 0, 0},
        {Strategy::FullLine, 19, 0, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(zib::models::GameEngine::CountUselessLetters(c.strategy, c.letters, c.solved),
                  c.expected)
            << static_cast<int>(c.strategy) << " " << c.letters << " " << c.solved;
    }
    EXPECT_EQ(zib::models::GameEngine::LETTER_STRATEGY, Strategy::None);
}

}  // namespace
