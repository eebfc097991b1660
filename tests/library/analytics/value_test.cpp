#include "library/analytics/value.h"

#include <gtest/gtest.h>

namespace {

using Corvix::Analytics::Value;

TEST(AnalyticsValue, KeepsTheKindAndWritesItsText) {
    struct Case {
        Value value;
        std::size_t kind;  // index in Value::Storage
        std::string text;
    };
    const std::vector<Case> cases{
        {12, 0, "12"},
        {std::int64_t{-5'000'000'000}, 1, "-5000000000"},
        {0.1f, 2, "0.1"},
        {2.5, 3, "2.5"},
        {true, 4, "True"},
        {false, 4, "False"},
        {"animals_3", 5, "animals_3"},
        {std::string_view("x"), 5, "x"},
        {std::uint32_t{4'000'000'000u}, 1, "4000000000"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.value.Get().index(), c.kind) << c.text;
        EXPECT_EQ(c.value.ToText(), c.text);
    }
}

}  // namespace
