#include "platform/text/percent_decode.h"

#include <gtest/gtest.h>

namespace {

TEST(PercentDecode, DecodesEscapesAndKeepsTheRest) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"%C3%A9t%C3%A9", "\xC3\xA9t\xC3\xA9"},
        {"a%20b", "a b"},
        {"%2f%2F", "//"},
        {"a+b", "a+b"},
        {"100%", "100%"},
        {"%4", "%4"},
        {"%zz", "%zz"},
        {"%%41", "%A"},
        {"", ""},
    };
    for (const auto& [text, decoded] : cases) {
        EXPECT_EQ(Platform::PercentDecode(text), decoded) << text;
    }
}

TEST(PercentDecode, RecognisesEncodedText) {
    const std::vector<std::pair<std::string, bool>> cases = {
        {"entry.123=Lion%20King&x=%C3%A9", true},
        {"path/to?q=1#frag", true},
        {"a-b_c.d~e", true},
        {"", true},
        {"a b", false},
        {"\xC3\xA9", false},
        {"say \"hi\"", false},
        {"50%", false},
        {"%G1", false},
    };
    for (const auto& [text, encoded] : cases) {
        EXPECT_EQ(Platform::IsPercentEncoded(text), encoded) << text;
    }
}

}  // namespace
