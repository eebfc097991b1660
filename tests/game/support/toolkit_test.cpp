#include "game/support/toolkit.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

TEST(ToolkitRemoveDiacritics, StripsCombiningMarksAndKeepsEverythingElse) {
    struct Case {
        std::string text;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {"ÉLÈVE", "ELEVE"},
        {"Ça façon", "Ca facon"},
        {"E\u0301COLE", "ECOLE"},  // already decomposed input
        {"ÅNGSTRÖM", "ANGSTROM"},
        {"ICE CREAM", "ICE CREAM"},
        {"L'ŒUF-À", "L'ŒUF-A"},  // ligatures are letters, not marks
        {"STRAßE", "STRAßE"},
        {"", ""},
        {"   ", "   "},
        // Blank text is returned as it is, even white space that decomposition would change.
        {"\u2000\u00A0\u2001", "\u2000\u00A0\u2001"},
        {"\u2000A\u0301", "\u2002A"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(zib::appendix::Toolkit::RemoveDiacritics(c.text), c.expected) << c.text;
    }
}

}  // namespace
