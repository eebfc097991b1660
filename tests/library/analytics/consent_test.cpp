#include "library/analytics/consent.h"

#include <gtest/gtest.h>

namespace {

using Corvix::Analytics::Consent;

TEST(AnalyticsConsent, ConversionKeepsAgreeAndDisagreeOnly) {
    const std::vector<std::pair<int, Consent>> cases{
        {0, Consent::Unknown}, {1, Consent::Disagree}, {2, Consent::Agree},
        {3, Consent::Unknown}, {-1, Consent::Unknown},
    };
    for (const auto& [value, consent] : cases) {
        EXPECT_EQ(Corvix::Analytics::ToConsent(value), consent) << value;
    }
}

TEST(AnalyticsConsent, OnlyDisagreeStopsCollection) {
    EXPECT_TRUE(Corvix::Analytics::IsCollectionAllowed(Consent::Unknown));
    EXPECT_TRUE(Corvix::Analytics::IsCollectionAllowed(Consent::Agree));
    EXPECT_FALSE(Corvix::Analytics::IsCollectionAllowed(Consent::Disagree));
    // A stored number outside the enumeration is not a refusal.
    EXPECT_TRUE(Corvix::Analytics::IsCollectionAllowed(static_cast<Consent>(7)));
}

}  // namespace
