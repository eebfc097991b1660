#pragma once

#include <string>
#include <vector>

#include "game/model/bonus_level.h"
#include "game/model/level.h"
#include "library/storage/storage_identifier.h"
#include "platform/text/html_color.h"

namespace zib::models {

// A pack of word levels and their bonus levels. Its id keys every per-pack preference, so it
// never changes between versions or languages.
struct Pack : Corvix::Storage::IStorageIdentifier {
    std::string id;
    std::string name;   // shown as written: the catalogue is already in the player's language
    std::string color;  // HTML colour text
    std::vector<Level> levels;
    std::vector<BonusLevel> bonus_levels;

    std::string Identifier() const override { return id; }
    const std::string& Name() const { return name; }
    // The parsed colour; pure blue when the text is not a colour.
    Platform::Rgba Color() const;
    int TotalLevels() const { return static_cast<int>(levels.size()); }
};

}  // namespace zib::models
