#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "game/model/engine_fixture.h"
#include "support/log_capture.h"

namespace {

using Json = nlohmann::ordered_json;
using ModelTests::KeyboardLetter;
using ModelTests::SlotsOf;
using zib::appendix::Progress;

class JokerTest : public ModelTests::EngineTest {
public:
    int Count(const char* key) { return Platform::PreferenceStore::Default().GetInt(key, 0); }

    Json JokerEvent(const char* name, const char* level) {
        return {{"event", name}, {"parameter", "level"}, {"value", level}};
    }
};

TEST_F(JokerTest, TheLetterJokerPlacesALetterAndMovesTheWrongOneOut) {
    Select("pack_short");
    bool sawDisplacement = false;
    for (int run = 0; run < 30; ++run) {
        TestSupport::SeededRandom seed(run);
        Platform::PreferenceStore::Default().DeleteKey("progress.progression.pack_short");
        engine.StartLevel();  // SUN
        const Letter& n = KeyboardLetter(engine.GetLetters(), U'N');
        engine.PlayLetter(n);  // N in the slot of S
        std::vector<const Letter*> moved;
        Platform::Connection connection = engine.OnLetterCanMoved.Connect(
            [&](const Letter& letter, bool, bool) { moved.push_back(&letter); });
        analytics.Clear();
        const int before = Count("jokers.letter.count");

        engine.UseLetterJoker();

        ASSERT_FALSE(moved.empty());
        EXPECT_TRUE(moved[0]->IsJokerLetter());
        if (moved[0]->Character() == U'S') {
            sawDisplacement = true;
            ASSERT_EQ(moved.size(), 2u);
            EXPECT_EQ(moved[1], &n);
            EXPECT_TRUE(n.IsOnKeyboard());
            EXPECT_EQ(SlotsOf(engine.GetLetters()), "S__");
        } else {
            EXPECT_EQ(moved.size(), 1u);
        }
        EXPECT_EQ(Count("jokers.letter.count"), before + 1);
        EXPECT_EQ(analytics.Calls(),
                  std::vector<Json>{JokerEvent("letter_joker_used", "pack_short_0")});
        // The joker's work is saved with the letter marked.
        const Json saved = Json::parse(SavedProgression("pack_short"));
        int jokers = 0;
        for (const Json& letter : saved["_words"][0]["_letters"]) {
            jokers += letter["_isJokerLetter"].get<bool>() ? 1 : 0;
        }
        EXPECT_EQ(jokers, 1);
    }
    EXPECT_TRUE(sawDisplacement);
    EXPECT_TRUE(engine.HasDiscoveredLetterJoker());
}

TEST_F(JokerTest, ALetterJokerThatSolvesTheLevelRecordsItFirst) {
    Select("pack_short");
    engine.StartLevel();  // SUN
    engine.PlayLetter(KeyboardLetter(engine.GetLetters(), U'S'));
    engine.PlayLetter(KeyboardLetter(engine.GetLetters(), U'U'));
    analytics.Clear();

    engine.UseLetterJoker();

    EXPECT_TRUE(engine.LevelIsFinished());
    EXPECT_EQ(Progress::GetLevel(PackWithId("pack_short")), 1);
    ASSERT_EQ(analytics.Calls().size(), 3u);
    EXPECT_EQ(analytics.Calls()[0]["event"], "classic_level_end");
    EXPECT_EQ(analytics.Calls()[1]["earn"], "coins");
    // The joker is reported after the move, with the counter already moved on.
    EXPECT_EQ(analytics.Calls()[2], JokerEvent("letter_joker_used", "pack_short_1"));
}

TEST_F(JokerTest, ALetterJokerWithNothingToPlaceDoesNothingMore) {
    Select("pack_short");
    engine.StartLevel();
    SolveLevel();
    analytics.Clear();
    EXPECT_FALSE(engine.LetterJokerIsAvailable());
    int events = 0;
    Platform::Connection connection =
        engine.OnLetterCanMoved.Connect([&](const Letter&, bool, bool) { ++events; });
    TestSupport::LogCapture log;

    engine.UseLetterJoker();

    EXPECT_EQ(log.Errors(),
              std::vector<std::string>{"Letter for joker not found on this word (SUN)"});
    EXPECT_EQ(events, 0);
    EXPECT_EQ(Count("jokers.letter.count"), 0);
    EXPECT_FALSE(engine.HasDiscoveredLetterJoker());
    EXPECT_TRUE(analytics.Calls().empty());
}

TEST_F(JokerTest, TheEmojiJokerShowsTheRowOfTheCurrentWordEachTimeItIsUsed) {
    Select("pack_animals");
    engine.StartLevel();
    analytics.Clear();
    EXPECT_TRUE(engine.EmojisJokerIsAvailable());
    EXPECT_FALSE(engine.EmojiJokerIsUsed());
    EXPECT_FALSE(engine.HasDiscoveredEmojiJoker());

    EXPECT_EQ(engine.UseEmojiJoker(), "🍨");
    EXPECT_EQ(engine.UseEmojiJoker(), "🍨");

    EXPECT_TRUE(engine.EmojiJokerIsUsed());
    EXPECT_EQ(Count("jokers.emoji.count"), 2);
    EXPECT_TRUE(engine.HasDiscoveredEmojiJoker());
    EXPECT_EQ(analytics.Calls(),
              (std::vector<Json>{JokerEvent("emoji_joker_used", "pack_animals_0"),
                                 JokerEvent("emoji_joker_used", "pack_animals_0")}));
    const Json saved = Json::parse(SavedProgression("pack_animals"));
    EXPECT_EQ(saved["_words"][0]["_emojiJokerUsed"], true);
    EXPECT_EQ(saved["_words"][1]["_emojiJokerUsed"], false);

    engine.SetSelectedWord(1);
    EXPECT_FALSE(engine.EmojiJokerIsUsed());
    EXPECT_TRUE(engine.EmojisJokerIsAvailable());
    SolveCurrentWord();
    EXPECT_EQ(engine.GetIndexCurrentWord(), 0);
    SolveCurrentWord();
    EXPECT_FALSE(engine.EmojisJokerIsAvailable());  // the current word is found
}

TEST_F(JokerTest, TheEmojiJokerIsOfferedOnlyForWordsWithARow) {
    Select("pack_animals");
    Progress::SetLevel(PackWithId("pack_animals"), 1);
    engine.StartLevel();  // two answers, one emoji row
    EXPECT_TRUE(engine.EmojisJokerIsAvailable());
    engine.SetSelectedWord(1);
    EXPECT_FALSE(engine.EmojisJokerIsAvailable());
    EXPECT_EQ(engine.UseEmojiJoker(), "");  // a catalogue short of rows is no crash

    Progress::SetLevel(PackWithId("pack_animals"), 2);
    engine.StartLevel();  // no emojis at all
    EXPECT_FALSE(engine.EmojisJokerIsAvailable());
}

TEST_F(JokerTest, TheFriendJokerIsCountedAndReported) {
    Select("pack_animals");
    engine.StartLevel();
    EXPECT_FALSE(engine.HasDiscoveredFriendJoker());
    analytics.Clear();

    engine.UseFriendJoker();

    EXPECT_EQ(Count("jokers.friend.count"), 1);
    EXPECT_TRUE(engine.HasDiscoveredFriendJoker());
    EXPECT_EQ(analytics.Calls(),
              std::vector<Json>{JokerEvent("friend_joker_used", "pack_animals_0")});
}

TEST_F(JokerTest, JokersDoNothingOnABonusLevel) {
    Select("pack_animals");
    Progress::SetLevel(PackWithId("pack_animals"), 5);
    engine.StartLevel();
    ASSERT_EQ(engine.GetLevelType(), GameEngine::LevelType::Digit);
    analytics.Clear();

    engine.UseLetterJoker();
    EXPECT_EQ(engine.UseEmojiJoker(), "");
    engine.UseFriendJoker();

    EXPECT_FALSE(engine.LetterJokerIsAvailable());
    EXPECT_FALSE(engine.EmojisJokerIsAvailable());
    EXPECT_FALSE(engine.EmojiJokerIsUsed());
    EXPECT_EQ(
        Count("jokers.letter.count") + Count("jokers.emoji.count") + Count("jokers.friend.count"),
        0);
    EXPECT_TRUE(analytics.Calls().empty());
}

}  // namespace

namespace {

// The word counts as found with É and E in each other's slots, since accents are ignored. A
// joker used then may still put the letters in their exact places, but the level was recorded
// and paid when it was solved, and is not recorded or paid again.
TEST_F(JokerTest, ALetterJokerOnASolvedLevelDoesNotRecordItAgain) {
    Select("pack_accents");
    engine.StartLevel();  // ÉE
    engine.PlayLetter(KeyboardLetter(engine.GetLetters(), U'E'));
    engine.PlayLetter(KeyboardLetter(engine.GetLetters(), U'\u00C9'));
    ASSERT_TRUE(engine.LevelIsFinished());
    ASSERT_EQ(Progress::GetLevel(PackWithId("pack_accents")), 1);
    const int coins = Count("coins");
    analytics.Clear();

    engine.UseLetterJoker();

    EXPECT_TRUE(engine.LevelIsFinished());
    EXPECT_EQ(Progress::GetLevel(PackWithId("pack_accents")), 1);
    EXPECT_EQ(Count("coins"), coins);
    for (const Json& call : analytics.Calls()) {
        EXPECT_NE(call.value("event", ""), "classic_level_end") << call.dump();
    }
}

}  // namespace
