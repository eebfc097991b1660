#include "game/whole_game/player.h"

#include <algorithm>

#include <gtest/gtest.h>

#include "game/support/constants.h"
#include "game/support/remote_config_keys.h"
#include "game/support/toolkit.h"
#include "game/support/virtual_currency.h"
#include "library/storage/pref_storage.h"
#include "platform/text/unicode.h"
#include "services/remote_config.h"

namespace WholeGame {
namespace {

using Corvix::Storage::PrefStorage;
using Vantrel::Services::RemoteConfig;
using zib::appendix::Constants;
using zib::appendix::RemoteConfigKeys;
using zib::appendix::VirtualCurrency;
using zib::models::Letter;

std::string Text(char32_t character) {
    return Platform::Unicode::Encode(std::u32string(1, character));
}

std::string BaseLetter(char32_t character) {
    return zib::appendix::Toolkit::RemoveDiacritics(Text(character));
}

}  // namespace

Player::Player(zib::models::GameEngine& engine) : _engine(engine) {}

std::u32string Player::SlotCharacters(int word) const {
    std::u32string slots;
    for (char32_t c : Platform::Unicode::Decode(_engine.GetAnswers().at(word))) {
        if (!Letter::IsSpecialCharacter(c)) {
            slots.push_back(c);
        }
    }
    return slots;
}

const Letter* Player::KeyboardTile(int word, char32_t character) const {
    for (const Letter& letter : _engine.GetLetters(word)) {
        if (letter.IsOnKeyboard() && letter.Character() == character) {
            return &letter;
        }
    }
    return nullptr;
}

std::vector<int> Player::FreeSlots(int word) const {
    const int slotCount = static_cast<int>(SlotCharacters(word).size());
    std::vector<bool> taken(slotCount, false);
    for (const Letter& letter : _engine.GetLetters(word)) {
        if (!letter.IsOnKeyboard()) {
            taken.at(letter.IndexInWord()) = true;
        }
    }
    std::vector<int> free;
    for (int slot = 0; slot < slotCount; ++slot) {
        if (!taken[slot]) {
            free.push_back(slot);
        }
    }
    return free;
}

void Player::Tap(const Letter& letter) {
    const int word = letter.IndexWord();
    const int keyboardPlace = letter.IndexInKeyboard();
    const bool wasOnKeyboard = letter.IsOnKeyboard();
    struct Move {
        const Letter* letter;
        bool found;
        bool wrong;
    };
    std::vector<Move> moves;
    const Platform::Connection listening =
        _engine.OnLetterCanMoved.Connect([&moves](const Letter& moved, bool found, bool wrong) {
            moves.push_back({&moved, found, wrong});
        });

    _engine.PlayLetter(letter);

    // The screen flies exactly the tapped tile, and learns the word's state with it.
    ASSERT_EQ(moves.size(), 1u) << "tap on " << Text(letter.Character());
    EXPECT_EQ(moves[0].letter, &letter);
    EXPECT_EQ(moves[0].found, _engine.WordIsFound(word));
    EXPECT_EQ(moves[0].wrong, _engine.WordIsWrong(word));
    EXPECT_NE(letter.IsOnKeyboard(), wasOnKeyboard) << "tap on " << Text(letter.Character());
    // A tile keeps its keyboard place for the whole level, so it comes back where it was.
    EXPECT_EQ(letter.IndexInKeyboard(), keyboardPlace);
}

void Player::SolveCurrentWord(bool mistakes) {
    const int word = _engine.GetIndexCurrentWord();
    const std::u32string slots = SlotCharacters(word);
    for (const Letter& letter : _engine.GetLetters(word)) {
        if (!letter.IsOnKeyboard() && !letter.IsJokerLetter() &&
            slots.at(letter.IndexInWord()) != letter.Character()) {
            Tap(letter);
        }
    }

    bool firstSlot = true;
    for (std::vector<int> free = FreeSlots(word); !free.empty(); free = FreeSlots(word)) {
        const int slot = free.front();
        const Letter* right = KeyboardTile(word, slots[slot]);
        ASSERT_NE(right, nullptr) << "no tile " << Text(slots[slot]) << " for slot " << slot
                                  << " of " << _engine.GetAnswers()[word];
        const bool lastSlot = free.size() == 1;
        const Letter* wrong = nullptr;
        if (mistakes && (firstSlot || lastSlot)) {
            // Another letter, not the same one with other accents: a word is found whatever
            // the accents of its tiles.
            for (const Letter& letter : _engine.GetLetters(word)) {
                if (letter.IsOnKeyboard() &&
                    BaseLetter(letter.Character()) != BaseLetter(slots[slot])) {
                    wrong = &letter;
                    break;
                }
            }
        }
        if (wrong != nullptr) {
            Tap(*wrong);
            EXPECT_EQ(wrong->IndexInWord(), slot);
            EXPECT_FALSE(_engine.WordIsFound(word));
            // The last slot filled with a wrong tile makes the whole word wrong.
            EXPECT_EQ(_engine.WordIsWrong(word), lastSlot);
            EXPECT_EQ(_engine.GetIndexCurrentWord(), word);
            Tap(*wrong);
            EXPECT_TRUE(wrong->IsOnKeyboard());
        }
        Tap(*right);
        EXPECT_EQ(right->IndexInWord(), slot);
        firstSlot = false;
    }
    EXPECT_TRUE(_engine.WordIsFound(word)) << _engine.GetAnswers()[word];
}

void Player::SolveLevel(bool mistakes, int firstWord) {
    if (firstWord != _engine.GetIndexCurrentWord() && !_engine.WordIsFound(firstWord)) {
        EXPECT_TRUE(_engine.SetSelectedWord(firstWord));
    }
    while (!_engine.LevelIsFinished()) {
        const int word = _engine.GetIndexCurrentWord();
        SolveCurrentWord(mistakes);
        if (::testing::Test::HasFatalFailure() || !_engine.WordIsFound(word)) {
            return;
        }
        if (!_engine.LevelIsFinished()) {
            // The engine moves on to the first word still open, which may lie before this one.
            const std::vector<bool> found = _engine.GetWordsState();
            const auto open = std::find(found.begin(), found.end(), false);
            EXPECT_EQ(_engine.GetIndexCurrentWord(), open - found.begin());
        }
    }
}

int Player::BuyLetterJoker() {
    EXPECT_TRUE(_engine.LetterJokerIsAvailable());
    const int price = RemoteConfig::GetInt(RemoteConfigKeys::kPriceJokerLetter);
    if (!VirtualCurrency::HaveEnoughCoins(price)) {
        return 0;
    }
    const int coins = VirtualCurrency::GetCoins();
    const int uses = PrefStorage::GetInt(Constants::LETTER_JOKER_USE_COUNT);
    const int word = _engine.GetIndexCurrentWord();
    const std::u32string slots = SlotCharacters(word);
    auto rightJokers = [&] {
        int count = 0;
        for (const Letter& letter : _engine.GetLetters(word)) {
            count += letter.IsJokerLetter() && !letter.IsOnKeyboard() &&
                     slots.at(letter.IndexInWord()) == letter.Character();
        }
        return count;
    };
    const int jokersBefore = rightJokers();

    VirtualCurrency::DebitCoins(price, "joker", "letter", false);
    _engine.UseLetterJoker();

    // A joker that places the last letter solves the level, which pays its reward at once.
    const int reward =
        _engine.LevelIsFinished() ? RemoteConfig::GetInt(RemoteConfigKeys::kRewardWordLevel) : 0;
    EXPECT_EQ(VirtualCurrency::GetCoins(), coins - price + reward);
    EXPECT_EQ(PrefStorage::GetInt(Constants::LETTER_JOKER_USE_COUNT), uses + 1);
    EXPECT_TRUE(_engine.HasDiscoveredLetterJoker());
    // One more tile stands, for good, in a slot that expects its character.
    EXPECT_EQ(rightJokers(), jokersBefore + 1) << _engine.GetAnswers()[word];
    return price;
}

int Player::BuyEmojiJoker() {
    EXPECT_TRUE(_engine.EmojisJokerIsAvailable());
    // A word whose emojis were bought shows them again for free.
    const int price =
        _engine.EmojiJokerIsUsed() ? 0 : RemoteConfig::GetInt(RemoteConfigKeys::kPriceJokerEmoji);
    if (!VirtualCurrency::HaveEnoughCoins(price)) {
        return 0;
    }
    const int coins = VirtualCurrency::GetCoins();
    const int uses = PrefStorage::GetInt(Constants::EMOJI_JOKER_USE_COUNT);
    if (price > 0) {
        VirtualCurrency::DebitCoins(price, "joker", "emoji", false);
    }
    const std::string emojis = _engine.UseEmojiJoker();

    EXPECT_FALSE(emojis.empty());
    EXPECT_TRUE(_engine.EmojiJokerIsUsed());
    EXPECT_TRUE(_engine.HasDiscoveredEmojiJoker());
    EXPECT_EQ(VirtualCurrency::GetCoins(), coins - price);
    EXPECT_EQ(PrefStorage::GetInt(Constants::EMOJI_JOKER_USE_COUNT), uses + 1);
    return price;
}

void Player::CallFriend() {
    const int uses = PrefStorage::GetInt(Constants::FRIEND_JOKER_USE_COUNT);
    _engine.UseFriendJoker();
    EXPECT_EQ(PrefStorage::GetInt(Constants::FRIEND_JOKER_USE_COUNT), uses + 1);
    EXPECT_TRUE(_engine.HasDiscoveredFriendJoker());
}

void Player::TypeNumber(int number, bool typo) {
    const std::string digits = std::to_string(number);
    std::string typed;
    for (char digit : digits) {
        typed = _engine.PlayNumber(digit - '0');
    }
    EXPECT_EQ(typed, digits);
    if (typo && number != 0 && digits.size() < zib::models::GameEngine::MAX_DIGIT_COUNT_IN_ANSWER) {
        EXPECT_EQ(_engine.PlayNumber(7), digits + "7");
        EXPECT_EQ(_engine.DeleteNumber(), digits);
    }
}

int Player::FindNumber(bool typos) {
    int low = 0;
    int high = 99999;
    while (low <= high) {
        const int guess = low + (high - low) / 2;
        TypeNumber(guess, typos);
        const int judgement = _engine.ValidateNumber();
        // Every guess is cleared once judged: the field is empty for the next one.
        EXPECT_EQ(_engine.DeleteNumber(), "");
        if (judgement == 0) {
            return guess;
        }
        if (judgement == 1) {
            low = guess + 1;
        } else {
            EXPECT_EQ(judgement, -1);
            high = guess - 1;
        }
    }
    ADD_FAILURE() << "the more/less answers led to no number";
    return -1;
}

}  // namespace WholeGame
