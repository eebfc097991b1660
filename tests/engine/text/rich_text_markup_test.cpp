#include "engine/text/rich_text_markup.h"

#include <gtest/gtest.h>

namespace Engine {
namespace {

// Renders parsed characters back as a compact string: sprites as [N], bold as uppercase
// markers *x*, links as {k:x}, so a whole parse is compared in one line.
std::string Describe(const MarkupText& text) {
    std::string out;
    for (const MarkupCharacter& c : text.characters) {
        std::string piece;
        if (c.sprite >= 0) {
            piece = "[" + std::to_string(c.sprite) + "]";
        } else if (c.codePoint < 0x80) {
            piece = std::string(1, static_cast<char>(c.codePoint));
        } else {
            piece = "U+" + std::to_string(static_cast<unsigned>(c.codePoint));
        }
        if (c.bold) {
            piece = "*" + piece + "*";
        }
        if (c.link >= 0) {
            piece = "{" + std::to_string(c.link) + ":" + piece + "}";
        }
        out += piece;
    }
    return out;
}

TEST(RichTextMarkupTest, ReadsTagsAndKeepsEverythingElseAsText) {
    struct Case {
        const char* markup;
        const char* expected;
    };
    const Case cases[] = {
        {"plain", "plain"},
        {"a<b>b</b>c", "a*b*c"},
        {"<sprite=0><sprite=12>", "[0][12]"},
        {"<sprite=\"3\">", "[3]"},
        {"x<link=\"u\">ab</link>y", "x{0:a}{0:b}y"},
        {"<link=one>a</link><link=\"two\">b</link>", "{0:a}{1:b}"},
        {"<link=\"a\">x<link=\"b\">y", "{0:x}{1:y}"},  // a new link ends the previous one
        {"<b><sprite=1></b>", "*[1]*"},
        {"</b>a", "a"},  // a stray closing tag is dropped, bold does not go negative
        {"<i>x</i>", "<i>x</i>"},
        {"<sprite=x><sprite=-1><sprite=>", "<sprite=x><sprite=-1><sprite=>"},
        {"<link=\"\">a", "<link=\"\">a"},
        {"3 < 5 and 7 > 2", "3 < 5 and 7 > 2"},
        {"a <", "a <"},
        {"\xC3\xA9t\xC3\xA9", "U+233tU+233"},
        {"a\xFF"
         "b",
         "aU+65533b"},
        {"\xE2\x82", "U+65533U+65533"},  // a cut sequence
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Describe(RichTextMarkup::Parse(c.markup)), c.expected) << c.markup;
    }
}

TEST(RichTextMarkupTest, CollectsLinkIdsInOrder) {
    const MarkupText text = RichTextMarkup::Parse("<link=\"page/x?y=1\">A</link> <link=b>B</link>");
    ASSERT_EQ(text.links.size(), 2u);
    EXPECT_EQ(text.links[0], "page/x?y=1");
    EXPECT_EQ(text.links[1], "b");
    EXPECT_EQ(text.characters[0].codePoint, U'A');
    EXPECT_EQ(text.characters[1].link, -1);
}

}  // namespace
}  // namespace Engine
