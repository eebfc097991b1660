#include "platform/text/text_format.h"

#include <gtest/gtest.h>

namespace {

using Platform::Format;
using Platform::FormatError;
using Platform::FormatList;

TEST(TextFormat, PositionalArgumentsAndBraces) {
    EXPECT_EQ(Format("{0}_{1}", "pack_sports", 3), "pack_sports_3");
    EXPECT_EQ(Format("{0} is not int.", "time_bonus_level"), "time_bonus_level is not int.");
    EXPECT_EQ(Format("{1} {0} {1}", "a", "b"), "b a b");
    EXPECT_EQ(Format("{{0}} {0}", 7), "{0} 7");

    struct Case {
        std::string pattern;
        std::vector<std::string> args;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {"Level {0} of {1}", {"3", "10"}, "Level 3 of 10"},
        {"{1}{0}", {"x", "y"}, "yx"},
        {"no arguments", {}, "no arguments"},
        {"{{literal}}", {}, "{literal}"},
        {"unused {0}", {"a", "b"}, "unused a"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FormatList(c.pattern, c.args), c.expected) << c.pattern;
    }
}

TEST(TextFormat, BadPatternsThrowFormatErrorNamingThePattern) {
    for (const std::string pattern : {"{1}", "{0", "}", "{x}"}) {
        SCOPED_TRACE(pattern);
        try {
            FormatList(pattern, {"only"});
            ADD_FAILURE() << "formatted " << pattern;
        } catch (const FormatError& error) {
            EXPECT_EQ(std::string(error.what()).rfind("bad format '" + pattern + "': ", 0), 0u)
                << error.what();
        }
        EXPECT_THROW(Format(pattern, "only"), FormatError);
    }
}

}  // namespace
