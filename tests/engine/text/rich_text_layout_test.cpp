#include "engine/text/rich_text_layout.h"

#include <gtest/gtest.h>

#include "support/fixed_font_metrics.h"

namespace Engine {
namespace {

// Font size 10 with the fixed metrics: glyphs 5 wide (bold 6), ascent 8, descent 2, line
// height 12, sprites 10 x 10. The rectangle's top is at y = 50, so the first baseline is 42.
class RichTextLayoutTest : public ::testing::Test {
protected:
    RichTextSettings Settings(float width = 100.0f, float height = 50.0f) const {
        RichTextSettings s;
        s.rect = {0, 0, width, height};
        s.fontSize = 10.0f;
        return s;
    }
    RichTextLayout Layout(std::string_view markup, const RichTextSettings& s) const {
        return RichTextLayout::Build(markup, _metrics, s);
    }
    static std::string LineText(const RichTextLayout& layout, int line) {
        std::string out;
        for (const CharacterInfo& c : layout.Characters()) {
            if (c.line == line) {
                out += c.isSprite ? '#' : static_cast<char>(c.character);
            }
        }
        return out;
    }

    TestSupport::FixedFontMetrics _metrics;
};

void ExpectQuad(const Quad& q, Vec2 bottomLeft, Vec2 topRight) {
    EXPECT_FLOAT_EQ(q.bottomLeft.x, bottomLeft.x);
    EXPECT_FLOAT_EQ(q.bottomLeft.y, bottomLeft.y);
    EXPECT_FLOAT_EQ(q.topLeft.x, bottomLeft.x);
    EXPECT_FLOAT_EQ(q.topLeft.y, topRight.y);
    EXPECT_FLOAT_EQ(q.topRight.x, topRight.x);
    EXPECT_FLOAT_EQ(q.topRight.y, topRight.y);
    EXPECT_FLOAT_EQ(q.bottomRight.x, topRight.x);
    EXPECT_FLOAT_EQ(q.bottomRight.y, bottomLeft.y);
}

TEST_F(RichTextLayoutTest, CharacterQuadsOfGlyphsAndSprites) {
    RichTextSettings s = Settings();
    s.rect = {-50, -25, 100, 50};  // centred on the local origin, as a pivot of 0.5 gives
    s.spriteAspects = {1.0f, 2.0f};
    const RichTextLayout layout = Layout("a<sprite=0><b>b</b><sprite=1>", s);
    ASSERT_EQ(layout.CharacterCount(), 4);
    const auto& c = layout.Characters();
    // Baseline 25 - 8 = 17; glyph boxes span descent to ascent, 15..25.
    ExpectQuad(c[0].quad, {-50, 15}, {-45, 25});
    EXPECT_FALSE(c[0].isSprite);
    ExpectQuad(c[1].quad, {-45, 15}, {-35, 25});
    EXPECT_TRUE(c[1].isSprite);
    EXPECT_EQ(c[1].spriteIndex, 0);
    ExpectQuad(c[2].quad, {-35, 15}, {-29, 25});  // bold is wider
    EXPECT_TRUE(c[2].bold);
    ExpectQuad(c[3].quad, {-29, 15}, {-9, 25});  // sprite 1 is twice as wide as high
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(c[static_cast<std::size_t>(i)].index, i);
        EXPECT_EQ(c[static_cast<std::size_t>(i)].line, 0);
        EXPECT_FLOAT_EQ(c[static_cast<std::size_t>(i)].origin.y, 17.0f);
    }
}

TEST_F(RichTextLayoutTest, WrapsAtSpacesAndCutsWordsLongerThanALine) {
    struct Case {
        const char* markup;
        float width;
        std::vector<std::string> lines;
    };
    const std::vector<Case> cases = {
        {"aaa bbb ccc", 40, {"aaa bbb ", "ccc"}},
        {"aaa bbb ccc", 30, {"aaa ", "bbb ", "ccc"}},
        {"abcdefghij", 20, {"abcd", "efgh", "ij"}},
        {"ab\ncd", 100, {"ab\n", "cd"}},
        {"ab\n\ncd", 100, {"ab\n", "\n", "cd"}},
        {"<sprite=0><sprite=0><sprite=0> and <sprite=1>", 40, {"### ", "and #"}},
        {"one two", 0, {"one two"}},  // no width: nothing to wrap into
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.markup);
        const RichTextLayout layout = Layout(c.markup, Settings(c.width));
        ASSERT_EQ(layout.LineCount(), static_cast<int>(c.lines.size()));
        for (int line = 0; line < layout.LineCount(); ++line) {
            EXPECT_EQ(LineText(layout, line), c.lines[static_cast<std::size_t>(line)]) << line;
            EXPECT_FLOAT_EQ(layout.Lines()[static_cast<std::size_t>(line)].baseline,
                            42.0f - 12.0f * static_cast<float>(line));
        }
    }
}

TEST_F(RichTextLayoutTest, AlignsLinesWithoutTheirTrailingSpaces) {
    struct Case {
        HorizontalAlignment horizontal;
        VerticalAlignment vertical;
        float firstX;
        float baseline;
    };
    const Case cases[] = {
        {HorizontalAlignment::Left, VerticalAlignment::Top, 0, 42},
        {HorizontalAlignment::Center, VerticalAlignment::Middle, 45, 22},
        {HorizontalAlignment::Right, VerticalAlignment::Bottom, 90, 2},
    };
    for (const Case& c : cases) {
        RichTextSettings s = Settings();
        s.horizontal = c.horizontal;
        s.vertical = c.vertical;
        const RichTextLayout layout = Layout("ab ", s);
        EXPECT_FLOAT_EQ(layout.Lines()[0].width, 10.0f);
        EXPECT_FLOAT_EQ(layout.Characters()[0].origin.x, c.firstX);
        EXPECT_FLOAT_EQ(layout.Characters()[0].origin.y, c.baseline);
    }
    // Two lines centred vertically: the block is 12 + 10 high in a 50 high rectangle.
    RichTextSettings s = Settings(10.0f);
    s.vertical = VerticalAlignment::Middle;
    const RichTextLayout layout = Layout("ab cd", s);
    EXPECT_FLOAT_EQ(layout.Lines()[0].baseline, 50.0f - 14.0f - 8.0f);
    EXPECT_FLOAT_EQ(layout.Lines()[1].baseline, 50.0f - 14.0f - 8.0f - 12.0f);
}

TEST_F(RichTextLayoutTest, VisibleCharacterAndLineLimits) {
    // Five lines of two letters; the rectangle is 30 high, room for two lines.
    const char* text = "aa bb cc dd ee";
    struct Case {
        const char* name;
        int maxCharacters;
        int maxLines;
        TextOverflow overflow;
        int page;
        std::vector<int> shown;  // indexes of the shown letters (spaces left out)
    };
    const std::vector<Case> cases = {
        {"no limit",
         INT_MAX,
         INT_MAX,
         TextOverflow::Overflow,
         1,
         {0, 1, 3, 4, 6, 7, 9, 10, 12, 13}},
        {"first four characters", 4, INT_MAX, TextOverflow::Overflow, 1, {0, 1, 3}},
        {"three lines", INT_MAX, 3, TextOverflow::Overflow, 1, {0, 1, 3, 4, 6, 7}},
        {"truncated to the rectangle", INT_MAX, INT_MAX, TextOverflow::Truncate, 1, {0, 1, 3, 4}},
        {"page 2 of 3", INT_MAX, INT_MAX, TextOverflow::Page, 2, {6, 7, 9, 10}},
        {"page 3 holds one line", INT_MAX, INT_MAX, TextOverflow::Page, 3, {12, 13}},
        {"page past the end", INT_MAX, INT_MAX, TextOverflow::Page, 4, {}},
        {"page 2 with three lines at most", INT_MAX, 3, TextOverflow::Page, 2, {6, 7}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RichTextSettings s = Settings(15.0f, 30.0f);
        s.maxVisibleCharacters = c.maxCharacters;
        s.maxVisibleLines = c.maxLines;
        s.overflow = c.overflow;
        s.pageToDisplay = c.page;
        const RichTextLayout layout = Layout(text, s);
        ASSERT_EQ(layout.LineCount(), 5);
        EXPECT_EQ(layout.LinesPerPage(), 2);
        std::vector<int> shown;
        for (const CharacterInfo& ch : layout.Characters()) {
            if (ch.isVisible && layout.IsShown(ch.index)) {
                shown.push_back(ch.index);
            }
        }
        EXPECT_EQ(shown, c.shown);
    }
    RichTextSettings paged = Settings(15.0f, 30.0f);
    paged.overflow = TextOverflow::Page;
    const RichTextLayout layout = Layout(text, paged);
    EXPECT_EQ(layout.PageCount(), 3);
    // Each page starts at the top of the rectangle.
    EXPECT_EQ(layout.Characters()[6].page, 1);
    EXPECT_FLOAT_EQ(layout.Characters()[6].origin.y, 22.0f);
    EXPECT_FLOAT_EQ(layout.Characters()[9].origin.y, 10.0f);
}

TEST_F(RichTextLayoutTest, HitTestFindsShownCharactersAndLinks) {
    RichTextSettings s = Settings(200.0f);
    s.maxVisibleCharacters = 20;
    // Indexes: sprites 0-2, space 3, "and" 4-6, space 7, sprites 8-10, space 11, link 12-19
    // ("see more"), space 20, "x" 21 (hidden by the limit).
    const RichTextLayout layout = Layout(
        "<sprite=0><sprite=0><sprite=0> and <sprite=1><sprite=1><sprite=1> "
        "<link=\"page/7\">see more</link> x",
        s);
    ASSERT_EQ(layout.Links().size(), 1u);
    EXPECT_EQ(layout.Links()[0].id, "page/7");
    EXPECT_EQ(layout.Links()[0].firstCharacter, 12);
    EXPECT_EQ(layout.Links()[0].length, 8);
    struct Case {
        const char* name;
        Vec2 point;
        int character;
        int link;
    };
    // Sprites are 10 wide, glyphs 5: the second answer spans x 55..85, the link 90..130,
    // and the line y 40..50.
    const Case cases[] = {
        {"first sprite", {1, 45}, 0, -1},
        {"second sprite of the second answer", {70, 41}, 9, -1},
        {"the word between", {42, 45}, 5, -1},
        {"the space between words", {52, 45}, -1, -1},
        {"inside the link", {92, 45}, 12, 0},
        {"the space inside the link", {107, 45}, -1, 0},
        {"a character past the visible limit", {137, 45}, -1, -1},
        {"below the line", {1, 30}, -1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int found = layout.FindCharacter(c.point);
        EXPECT_EQ(found, c.character);
        if (found >= 0) {
            EXPECT_EQ(layout.Characters()[static_cast<std::size_t>(found)].isSprite,
                      c.character < 3 || (c.character >= 8 && c.character <= 10));
        }
        EXPECT_EQ(layout.FindLink(c.point), c.link);
    }
}

}  // namespace
}  // namespace Engine
