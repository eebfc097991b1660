#include "engine/text/rich_text_markup.h"

#include <charconv>
#include <optional>

namespace Engine {

namespace {

// Decodes one UTF-8 sequence at `pos`, advancing it; malformed bytes give U+FFFD.
char32_t DecodeOne(std::string_view text, std::size_t& pos) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(pos);
    int length = 0;
    char32_t value = 0;
    if (lead < 0x80) {
        ++pos;
        return lead;
    } else if ((lead & 0xE0) == 0xC0) {
        length = 2;
        value = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3;
        value = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4;
        value = lead & 0x07;
    } else {
        ++pos;
        return 0xFFFD;
    }
    if (pos + static_cast<std::size_t>(length) > text.size()) {
        ++pos;
        return 0xFFFD;
    }
    for (int i = 1; i < length; ++i) {
        const unsigned char next = byte(pos + static_cast<std::size_t>(i));
        if ((next & 0xC0) != 0x80) {
            ++pos;
            return 0xFFFD;
        }
        value = (value << 6) | (next & 0x3F);
    }
    pos += static_cast<std::size_t>(length);
    constexpr char32_t minimum[] = {0, 0, 0x80, 0x800, 0x10000};
    if (value < minimum[length] || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) {
        return 0xFFFD;
    }
    return value;
}

std::string_view Unquote(std::string_view value) {
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
        value.back() == value.front()) {
        return value.substr(1, value.size() - 2);
    }
    return value;
}

struct Tag {
    enum class Kind { Sprite, Bold, EndBold, Link, EndLink } kind;
    int sprite = -1;
    std::string linkId;
};

std::optional<Tag> ReadTag(std::string_view body) {
    if (body == "b") {
        return Tag{Tag::Kind::Bold, -1, {}};
    }
    if (body == "/b") {
        return Tag{Tag::Kind::EndBold, -1, {}};
    }
    if (body == "/link") {
        return Tag{Tag::Kind::EndLink, -1, {}};
    }
    constexpr std::string_view sprite = "sprite=";
    if (body.starts_with(sprite)) {
        const std::string_view number = Unquote(body.substr(sprite.size()));
        int value = -1;
        const auto [end, error] =
            std::from_chars(number.data(), number.data() + number.size(), value);
        if (error != std::errc() || end != number.data() + number.size() || value < 0) {
            return std::nullopt;
        }
        return Tag{Tag::Kind::Sprite, value, {}};
    }
    constexpr std::string_view link = "link=";
    if (body.starts_with(link)) {
        const std::string_view id = Unquote(body.substr(link.size()));
        if (id.empty()) {
            return std::nullopt;
        }
        return Tag{Tag::Kind::Link, -1, std::string(id)};
    }
    return std::nullopt;
}

}  // namespace

MarkupText RichTextMarkup::Parse(std::string_view markup) {
    MarkupText result;
    int boldDepth = 0;
    int link = -1;
    std::size_t pos = 0;
    while (pos < markup.size()) {
        if (markup[pos] == '<') {
            const std::size_t close = markup.find('>', pos + 1);
            if (close != std::string_view::npos) {
                if (const std::optional<Tag> tag =
                        ReadTag(markup.substr(pos + 1, close - pos - 1))) {
                    switch (tag->kind) {
                        case Tag::Kind::Sprite:
                            result.characters.push_back(
                                {SpriteCodePoint, tag->sprite, boldDepth > 0, link});
                            break;
                        case Tag::Kind::Bold:
                            ++boldDepth;
                            break;
                        case Tag::Kind::EndBold:
                            boldDepth = boldDepth > 0 ? boldDepth - 1 : 0;
                            break;
                        case Tag::Kind::Link:
                            // Links do not nest: a new one ends the one before.
                            result.links.push_back(tag->linkId);
                            link = static_cast<int>(result.links.size()) - 1;
                            break;
                        case Tag::Kind::EndLink:
                            link = -1;
                            break;
                    }
                    pos = close + 1;
                    continue;
                }
            }
        }
        const char32_t codePoint = DecodeOne(markup, pos);
        result.characters.push_back({codePoint, -1, boldDepth > 0, link});
    }
    return result;
}

MarkupText RichTextMarkup::Plain(std::string_view text, bool bold) {
    MarkupText result;
    std::size_t pos = 0;
    while (pos < text.size()) {
        result.characters.push_back({DecodeOne(text, pos), -1, bold, -1});
    }
    return result;
}

}  // namespace Engine
