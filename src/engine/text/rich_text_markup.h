#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace Engine {

// One character of a rich text after its tags are read: a code point, or an inline sprite.
struct MarkupCharacter {
    char32_t codePoint = 0;  // U+FFFC (object replacement) for a sprite
    int sprite = -1;         // index into the text's sprite set, -1 for a font glyph
    bool bold = false;
    int link = -1;  // index into MarkupText::links, -1 outside any link
};

struct MarkupText {
    std::vector<MarkupCharacter> characters;
    std::vector<std::string> links;  // link ids in order of appearance
};

// Reads the small markup the screens use: <sprite=N>, <b>...</b> and <link="id">...</link>
// (the id may also be written without quotes). Anything else between angle brackets, and any
// tag that does not parse, stays in the text as it was written, so a stray "<" in a fact
// sentence is shown rather than lost. Invalid UTF-8 bytes become U+FFFD.
class RichTextMarkup {
public:
    static constexpr char32_t SpriteCodePoint = 0xFFFC;

    static MarkupText Parse(std::string_view markup);
    // The text as it is, with no tags read (labels that are not rich text).
    static MarkupText Plain(std::string_view text, bool bold = false);
};

}  // namespace Engine
