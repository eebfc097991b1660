#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "game/model/pack.h"

namespace zib::models {

// Description of a catalogue file; read and not used by the game.
struct Metadata {
    std::string locale;
    bool verified = false;
};

// The root of a catalogue file.
struct GameData {
    Metadata metadata;
    std::vector<Pack> packs;  // in the order the home screen lists them

    // Parses a whole catalogue text. The JSON reader's errors reach the caller.
    static GameData Parse(std::string_view text);
    // Reads the catalogue of `locale` ("Datas/{0}/packs"), else the English one. Throws
    // FileNotFoundError "No data file for locale '<locale>'." when neither exists.
    static GameData Load(std::string_view locale);
};

}  // namespace zib::models
