#pragma once

#include <string>
#include <string_view>

namespace Platform {

// Unicode helpers over UTF-8 text, backed by utf8proc. Invalid UTF-8 throws
// std::invalid_argument with a message that says so.
class Unicode {
public:
    static std::string ToNfd(std::string_view text);
    static std::string ToNfc(std::string_view text);
    // True when the code point's general category is Mn (non-spacing mark).
    static bool IsNonSpacingMark(char32_t codePoint);
    // True for the letter categories (Lu, Ll, Lt, Lm, Lo).
    static bool IsLetter(char32_t codePoint);
    // Upper case over all of Unicode ("élan" gives "ÉLAN"), the same in every culture (no
    // Turkish dotted I). One code point maps to one, so a word keeps its letter count: "ß"
    // stays "ß".
    static std::string ToUpper(std::string_view text);
    static std::string ToLower(std::string_view text);
    // Case-insensitive comparison under invariant rules (case folding).
    static bool EqualsIgnoreCase(std::string_view a, std::string_view b);

    static std::u32string Decode(std::string_view utf8);
    static std::string Encode(std::u32string_view codePoints);
    static std::string Encode(char32_t codePoint);
};

}  // namespace Platform
