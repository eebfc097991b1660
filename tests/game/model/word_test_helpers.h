#pragma once

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "game/model/word_progression.h"
#include "platform/text/unicode.h"

namespace ModelTests {

// The slots as text, "_" for an empty slot: "NOC_". Only as many slots as letters are shown,
// so words with filler letters show their empty slots up to the last placed letter.
inline std::string SlotsOf(const std::vector<zib::models::Letter>& letters, int slotCount) {
    std::u32string slots(slotCount, U'_');
    for (const zib::models::Letter& letter : letters) {
        if (!letter.IsOnKeyboard()) {
            slots[letter.IndexInWord()] = letter.Character();
        }
    }
    return Platform::Unicode::Encode(slots);
}

inline std::string SlotsOf(const zib::models::WordProgression& word) {
    return SlotsOf(word.Letters(), word.SlotCount());
}

// For keyboards without filler letters (the engine's): one slot per letter.
inline std::string SlotsOf(const std::vector<zib::models::Letter>& letters) {
    return SlotsOf(letters, static_cast<int>(letters.size()));
}

// The first of these letters with this character that is still on the keyboard.
inline const zib::models::Letter& KeyboardLetter(const std::vector<zib::models::Letter>& letters,
                                                 char32_t character) {
    for (const zib::models::Letter& letter : letters) {
        if (letter.Character() == character && letter.IsOnKeyboard()) {
            return letter;
        }
    }
    throw std::logic_error("no such letter on the keyboard");
}

inline const zib::models::Letter& KeyboardLetter(const zib::models::WordProgression& word,
                                                 char32_t character) {
    return KeyboardLetter(word.Letters(), character);
}

// The characters of an answer that take a slot, in reading order.
inline std::u32string SlotCharacters(std::string_view answer) {
    std::u32string slots;
    for (char32_t c : Platform::Unicode::Decode(answer)) {
        if (!zib::models::Letter::IsSpecialCharacter(c)) {
            slots.push_back(c);
        }
    }
    return slots;
}

// Taps the keyboard letters spelling `characters` in order.
inline void Tap(zib::models::WordProgression& word, std::u32string_view characters) {
    for (char32_t c : characters) {
        word.LetterPlayed(KeyboardLetter(word, c));
    }
}

}  // namespace ModelTests
