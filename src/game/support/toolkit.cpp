#include "game/support/toolkit.h"

#include <algorithm>

#include "platform/text/unicode.h"

namespace zib::appendix {

namespace {

// Unicode's white space. Some of it is not stable under decomposition (U+2000 becomes
// U+2002), so blank text has to be told apart before it is decomposed.
bool IsWhiteSpace(char32_t c) {
    return (c >= U'\t' && c <= U'\r') || c == U' ' || c == 0x85 || c == 0xA0 || c == 0x1680 ||
           (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F ||
           c == 0x205F || c == 0x3000;
}

bool IsBlank(std::string_view text) {
    const std::u32string characters = Platform::Unicode::Decode(text);
    return std::all_of(characters.begin(), characters.end(), IsWhiteSpace);
}

}  // namespace

std::string Toolkit::RemoveDiacritics(std::string_view text) {
    if (IsBlank(text)) {
        return std::string(text);
    }
    std::u32string decomposed = Platform::Unicode::Decode(Platform::Unicode::ToNfd(text));
    std::erase_if(decomposed, [](char32_t c) { return Platform::Unicode::IsNonSpacingMark(c); });
    return Platform::Unicode::ToNfc(Platform::Unicode::Encode(decomposed));
}

}  // namespace zib::appendix
