#include "game/support/toolkit.h"

#include <algorithm>

#include "platform/text/unicode.h"

namespace zib::appendix {

namespace {

bool IsBlank(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) {
        return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
    });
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
