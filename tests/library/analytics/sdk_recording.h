#pragma once

#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "library/analytics/analytics.h"
#include "sdk/facebook/facebook_sdk.h"
#include "sdk/firebase/analytics.h"
#include "sdk/firebase/app.h"
#include "sdk/gameanalytics/game_analytics.h"
#include "sdk/outbox/outbox.h"
#include "support/log_capture.h"
#include "support/temp_data_dir.h"

namespace AnalyticsTesting {

// Starts every test from fresh stand-ins and an empty façade, with the outbox recording, and
// puts everything back afterwards (waiting for any dependency check still running).
class SdkRecording : public ::testing::Test {
protected:
    void SetUp() override {
        ResetSdks();
        Sdk::Outbox::SetRecording(true);
    }
    void TearDown() override {
        Sdk::Firebase::App::HoldDependencyChecks(false);
        Corvix::Analytics::Analytics::ResetForTesting();
        Sdk::Outbox::SetRecording(false);
        ResetSdks();
    }

    static std::vector<nlohmann::json> Firebase() { return Sdk::Outbox::Recorded("firebase"); }
    static std::vector<nlohmann::json> Facebook() { return Sdk::Outbox::Recorded("facebook"); }
    static std::vector<nlohmann::json> GameAnalytics() {
        return Sdk::Outbox::Recorded("gameanalytics");
    }
    // Event names only, in order.
    static std::vector<std::string> Events(const std::vector<nlohmann::json>& records,
                                           const char* field = "event") {
        std::vector<std::string> names;
        for (const auto& record : records) {
            names.push_back(record.at(field).get<std::string>());
        }
        return names;
    }

    TestSupport::TempDataDir _dataDir;
    TestSupport::LogCapture _log;

    // Every stand-in as in a fresh process.
    static void ResetSdks() {
        Sdk::Firebase::App::SetDependencyStatusOverride(std::nullopt);
        Sdk::Firebase::Analytics::Reset();
        Sdk::Facebook::FacebookSdk::Reset();
        Sdk::GameAnalytics::GameAnalytics::Reset();
    }
};

}  // namespace AnalyticsTesting
