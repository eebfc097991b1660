#include "platform/text/html_color.h"

#include <gtest/gtest.h>

namespace {

using Platform::ParseHtmlColor;
using Platform::Rgba;

constexpr float Byte(int value) {
    return static_cast<float>(value) / 255.0f;
}

TEST(HtmlColor, ParsesHexFormsAndNames) {
    const std::vector<std::pair<std::string, Rgba>> cases = {
        {"#ff8800", {1.0f, Byte(0x88), 0.0f, 1.0f}},
        {"#FF8800", {1.0f, Byte(0x88), 0.0f, 1.0f}},
        {"#f80", {1.0f, Byte(0x88), 0.0f, 1.0f}},
        {"#f808", {1.0f, Byte(0x88), 0.0f, Byte(0x88)}},
        {"#11223344", {Byte(0x11), Byte(0x22), Byte(0x33), Byte(0x44)}},
        {"red", {1.0f, 0.0f, 0.0f, 1.0f}},
        {"Orange", {1.0f, Byte(0xA5), 0.0f, 1.0f}},
        {"aliceblue", {Byte(0xF0), Byte(0xF8), 1.0f, 1.0f}},
        {"yellowgreen", {Byte(0x9A), Byte(0xCD), Byte(0x32), 1.0f}},
        {"rebeccapurple", {Byte(0x66), Byte(0x33), Byte(0x99), 1.0f}},
        {"GREY", {Byte(0x80), Byte(0x80), Byte(0x80), 1.0f}},
        {"transparent", {0.0f, 0.0f, 0.0f, 0.0f}},
    };
    for (const auto& [text, color] : cases) {
        const auto parsed = ParseHtmlColor(text);
        ASSERT_TRUE(parsed.has_value()) << text;
        EXPECT_EQ(*parsed, color) << text;
    }
}

TEST(HtmlColor, RejectsEverythingElse) {
    for (const std::string text : {"", "#", "#12", "#12345", "#1234567", "#123456789", "#gg0000",
                                   "ff8800", "notacolor", "red ", " red", "#ff 800"}) {
        EXPECT_FALSE(ParseHtmlColor(text).has_value()) << "'" << text << "'";
    }
}

}  // namespace
