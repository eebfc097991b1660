#pragma once

#include <string>
#include <string_view>

namespace zib::appendix {

// Small text helpers of the game.
class Toolkit {
public:
    // The text without its combining marks ("ÉLÈVE" gives "ELEVE"): decomposed, stripped of
    // non-spacing marks, recomposed. Empty or blank text comes back unchanged.
    static std::string RemoveDiacritics(std::string_view text);
};

}  // namespace zib::appendix
