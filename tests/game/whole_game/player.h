#pragma once

#include <string>
#include <vector>

#include "game/model/game_engine.h"
#include "game/model/letter.h"

namespace WholeGame {

// Plays levels through the engine alone, the way the word and bonus screens would on the
// player's taps: letters are found on the keyboard by their character, jokers are paid before
// the engine is asked for them, and numbers are typed digit by digit. It checks each engine
// answer a screen would rely on as it goes (gtest assertions), so a fault shows where it
// happens.
class Player {
public:
    explicit Player(zib::models::GameEngine& engine);

    // Fills the open slots of the current word from the keyboard, in reading order. With
    // `mistakes`, a wrong letter is tapped into a slot first and taken back (on the last slot
    // the word is then full and wrong).
    void SolveCurrentWord(bool mistakes);
    // Solves every word, starting with `firstWord` when it is open.
    void SolveLevel(bool mistakes, int firstWord = 0);

    // The word screen's joker buttons. Each returns the coins it cost.
    int BuyLetterJoker();
    int BuyEmojiJoker();
    void CallFriend();

    // Guesses the bonus answer by halving the range 0..99999 on each "more"/"less"; returns the
    // number found. With `typos`, each guess first gets a wrong digit that is deleted again.
    int FindNumber(bool typos);

    // The keyboard tile with this character that is still on the keyboard; null when none.
    const zib::models::Letter* KeyboardTile(int word, char32_t character) const;
    // The characters the slots of the word expect, in reading order.
    std::u32string SlotCharacters(int word) const;
    // Slots no tile occupies, in reading order.
    std::vector<int> FreeSlots(int word) const;
    // Taps a tile: checks the engine moved exactly it, between keyboard and slot.
    void Tap(const zib::models::Letter& letter);

private:
    void TypeNumber(int number, bool typo);

    zib::models::GameEngine& _engine;
};

}  // namespace WholeGame
