#include "game/support/virtual_currency.h"

#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "platform/prefs/preference_store.h"
#include "support/analytics_recorder.h"
#include "support/temp_data_dir.h"

namespace {

using Json = nlohmann::ordered_json;
using zib::appendix::VirtualCurrency;

class VirtualCurrencyTest : public ::testing::Test {
protected:
    void SetUp() override {
        Platform::PreferenceStore::ResetDefault();
        analytics.Clear();
    }
    void TearDown() override { Platform::PreferenceStore::ResetDefault(); }

    TestSupport::TempDataDir dataDir;
    TestSupport::AnalyticsRecorder& analytics = TestSupport::AnalyticsRecorder::Instance();
};

TEST_F(VirtualCurrencyTest, ANewPlayerHas2000CoinsAndCreditsAreReported) {
    EXPECT_EQ(VirtualCurrency::GetCoins(), 2000);
    VirtualCurrency::CreditCoins(10, "reward", "word.level.complete", false);
    EXPECT_EQ(VirtualCurrency::GetCoins(), 2010);
    Platform::PreferenceStore::ResetDefault();  // the balance is on disk
    EXPECT_EQ(VirtualCurrency::GetCoins(), 2010);
    EXPECT_EQ(analytics.Calls(), (std::vector<Json>{{{"earn", "coins"},
                                                     {"amount", 10},
                                                     {"itemType", "reward"},
                                                     {"itemId", "word.level.complete"}}}));
}

TEST_F(VirtualCurrencyTest, DebitsNeedEnoughCoins) {
    struct Case {
        int balance;
        int debit;
        int after;
        bool reported;
    };
    const std::vector<Case> cases = {
        {40, 50, 40, false},
        {50, 50, 0, true},
        {2000, 100, 1900, true},
        {0, 1, 0, false},
    };
    for (const Case& c : cases) {
        Platform::PreferenceStore::Default().SetInt("coins", c.balance);
        analytics.Clear();
        EXPECT_EQ(VirtualCurrency::HaveEnoughCoins(c.debit), c.reported) << c.balance;

        VirtualCurrency::DebitCoins(c.debit, "joker", "letter", true);

        EXPECT_EQ(VirtualCurrency::GetCoins(), c.after) << c.balance;
        const std::vector<Json> expected = c.reported ? std::vector<Json>{{{"spend", "coins"},
                                                                           {"amount", c.debit},
                                                                           {"itemType", "joker"},
                                                                           {"itemId", "letter"}}}
                                                      : std::vector<Json>{};
        EXPECT_EQ(analytics.Calls(), expected) << c.balance;
    }
}

TEST_F(VirtualCurrencyTest, ListenersHearOfChangesOnlyWhenAskedFor) {
    int heard = 0;
    Platform::Connection connection =
        VirtualCurrency::OnCoinsAmountChanged.Connect([&] { ++heard; });

    VirtualCurrency::CreditCoins(25, "reward", "digit.level.complete", false);
    VirtualCurrency::DebitCoins(100, "joker", "emoji", false);
    EXPECT_EQ(heard, 0);
    VirtualCurrency::CreditCoins(25, "reward", "digit.level.complete", true);
    EXPECT_EQ(heard, 1);
    VirtualCurrency::DebitCoins(50, "joker", "letter", true);
    EXPECT_EQ(heard, 2);
    VirtualCurrency::DebitCoins(1000000, "joker", "letter", true);  // refused: no change
    EXPECT_EQ(heard, 2);
    EXPECT_EQ(VirtualCurrency::GetCoins(), 1900);
}

}  // namespace
