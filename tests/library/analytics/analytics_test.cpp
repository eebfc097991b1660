#include "library/analytics/analytics.h"

#include <functional>
#include <optional>
#include <stdexcept>

#include "library/analytics/facebook_analytics_engine.h"
#include "library/analytics/firebase_analytics_engine.h"
#include "library/analytics/game_analytics_engine.h"
#include "sdk_recording.h"

namespace {

using Corvix::Analytics::Analytics;
using Corvix::Analytics::Consent;
using Corvix::Analytics::IAnalyticsEngine;
using Corvix::Analytics::Parameters;
using Corvix::Analytics::Value;

// Writes each call it receives as text into a shared journal, and throws from the operation
// named in `throwOn`. It keeps the completion Setup gave it, to report when the test says.
class JournalEngine : public IAnalyticsEngine {
public:
    JournalEngine(std::string name, std::vector<std::string>& journal, std::string throwOn = "")
        : _name(std::move(name)), _journal(journal), _throwOn(std::move(throwOn)) {}

    void Report(const std::string& engineID) { _completion(engineID); }

    void Setup(Consent consent, InitializationCallback completion) override {
        _completion = std::move(completion);
        Note("Setup", std::to_string(static_cast<int>(consent)));
    }
    void OnResume() override { Note("OnResume", ""); }
    void SetAnalyticsConsent(Consent consent) override {
        Note("SetAnalyticsConsent", std::to_string(static_cast<int>(consent)));
    }
    void LogEvent(const std::string& eventName, const std::string& parameterName,
                  const Value& value) override {
        Note("LogEvent", eventName + " " + parameterName + "=" + value.ToText());
    }
    void LogEvent(const std::string& eventName, const Parameters& parameters) override {
        std::string text = eventName;
        for (const auto& [name, value] : parameters) {
            text += " " + name + "=" + value.ToText();
        }
        Note("LogEventMap", text);
    }
    void LogEarnVirtualCurrency(const std::string& currency, int amount,
                                const std::string& itemType, const std::string& itemId) override {
        Note("LogEarnVirtualCurrency",
             currency + " " + std::to_string(amount) + " " + itemType + " " + itemId);
    }
    void LogSpendVirtualCurrency(const std::string& currency, int amount,
                                 const std::string& itemType, const std::string& itemId) override {
        Note("LogSpendVirtualCurrency",
             currency + " " + std::to_string(amount) + " " + itemType + " " + itemId);
    }
    void LogTutorialBegin() override { Note("LogTutorialBegin", ""); }
    void LogTutorialComplete() override { Note("LogTutorialComplete", ""); }

private:
    void Note(const std::string& operation, const std::string& arguments) {
        _journal.push_back(_name + "." + operation + (arguments.empty() ? "" : " " + arguments));
        if (operation == _throwOn) {
            throw std::runtime_error(_name + " failed");
        }
    }

    std::string _name;
    std::vector<std::string>& _journal;
    std::string _throwOn;
    InitializationCallback _completion;
};

class AnalyticsTest : public AnalyticsTesting::SdkRecording {
protected:
    // Registers journal engines "a", "b", "c"; the one named `thrower` throws from `throwOn`.
    std::vector<JournalEngine*> SetUpJournalEngines(Consent consent, std::string thrower = "",
                                                    std::string throwOn = "") {
        std::vector<std::unique_ptr<IAnalyticsEngine>> engines;
        std::vector<JournalEngine*> raw;
        for (const char* name : {"a", "b", "c"}) {
            auto engine =
                std::make_unique<JournalEngine>(name, _journal, name == thrower ? throwOn : "");
            raw.push_back(engine.get());
            engines.push_back(std::move(engine));
        }
        Analytics::Setup(consent, std::move(engines), [this](const std::string& engineID) {
            _journal.push_back("game heard " + engineID);
        });
        return raw;
    }

    std::vector<std::string> _journal;
};

struct FanOutCase {
    const char* label;
    std::function<void()> call;
    std::string expected;  // what each engine notes, after its name and a dot
};

TEST_F(AnalyticsTest, EveryOperationReachesEachEngineInRegistrationOrder) {
    const std::vector<FanOutCase> cases{
        {"resume", [] { Analytics::OnResume(); }, "OnResume"},
        {"consent", [] { Analytics::SetAnalyticsConsent(Consent::Disagree); },
         "SetAnalyticsConsent 1"},
        {"one", [] { Analytics::LogEvent("game_end_reached", "games", 12); },
         "LogEvent game_end_reached games=12"},
        {"map",
         [] {
             Analytics::LogEvent("classic_level_end", {{"level", "p_0"}, {"success", true}});
         },
         "LogEventMap classic_level_end level=p_0 success=True"},
        {"earn",
         [] { Analytics::LogEarnVirtualCurrency("coins", 10, "reward", "word.level.complete"); },
         "LogEarnVirtualCurrency coins 10 reward word.level.complete"},
        {"spend", [] { Analytics::LogSpendVirtualCurrency("coins", 50, "joker", "letter"); },
         "LogSpendVirtualCurrency coins 50 joker letter"},
        {"begin", [] { Analytics::LogTutorialBegin(); }, "LogTutorialBegin"},
        {"complete", [] { Analytics::LogTutorialComplete(); }, "LogTutorialComplete"},
    };
    SetUpJournalEngines(Consent::Agree);
    EXPECT_EQ(_journal, (std::vector<std::string>{"a.Setup 2", "b.Setup 2", "c.Setup 2"}));
    for (const auto& c : cases) {
        _journal.clear();
        c.call();
        EXPECT_EQ(_journal, (std::vector<std::string>{"a." + c.expected, "b." + c.expected,
                                                      "c." + c.expected}))
            << c.label;
    }
}

TEST_F(AnalyticsTest, ThrowingEngineStopsTheCallThere) {
    SetUpJournalEngines(Consent::Agree, "b", "LogTutorialBegin");
    _journal.clear();
    EXPECT_THROW(Analytics::LogTutorialBegin(), std::runtime_error);
    EXPECT_EQ(_journal, (std::vector<std::string>{"a.LogTutorialBegin", "b.LogTutorialBegin"}));

    // Only that call is cut short; the next one reaches everybody.
    _journal.clear();
    Analytics::LogTutorialComplete();
    EXPECT_EQ(_journal.size(), 3u);
}

TEST_F(AnalyticsTest, ThrowingSetupLeavesTheLaterEnginesOut) {
    EXPECT_THROW(SetUpJournalEngines(Consent::Agree, "b", "Setup"), std::runtime_error);
    _journal.clear();
    Analytics::OnResume();
    EXPECT_EQ(_journal, (std::vector<std::string>{"a.OnResume", "b.OnResume"}));
}

TEST_F(AnalyticsTest, ReportAppliesTheSetupConsentThenTellsTheGame) {
    const auto engines = SetUpJournalEngines(Consent::Disagree);
    _journal.clear();
    // Events reach an engine that has not reported yet; it decides what to drop.
    Analytics::LogTutorialBegin();
    engines[1]->Report("b_engine");
    EXPECT_EQ(_journal, (std::vector<std::string>{"a.LogTutorialBegin", "b.LogTutorialBegin",
                                                  "c.LogTutorialBegin", "b.SetAnalyticsConsent 1",
                                                  "game heard b_engine"}));
}

TEST_F(AnalyticsTest, SetupWithoutGameCallbackStillAppliesConsentAndAppends) {
    std::vector<std::unique_ptr<IAnalyticsEngine>> first;
    auto engine = std::make_unique<JournalEngine>("x", _journal);
    JournalEngine* x = engine.get();
    first.push_back(std::move(engine));
    Analytics::Setup(Consent::Unknown, std::move(first));
    SetUpJournalEngines(Consent::Agree);
    x->Report("x_engine");
    _journal.clear();
    Analytics::OnResume();
    EXPECT_EQ(_journal,
              (std::vector<std::string>{"x.OnResume", "a.OnResume", "b.OnResume", "c.OnResume"}));
}

// The three real engines in the game's order, through the SDK stand-ins.
class AnalyticsWithServicesTest : public AnalyticsTesting::SdkRecording {
protected:
    // With `changedBeforeFirebaseIsReady`, the player changes the consent on the main thread
    // while the Firebase check is still running.
    void SetUpServices(Consent consent,
                       std::optional<Consent> changedBeforeFirebaseIsReady = std::nullopt) {
        if (changedBeforeFirebaseIsReady) {
            Sdk::Firebase::App::HoldDependencyChecks(true);
        }
        std::vector<std::unique_ptr<IAnalyticsEngine>> engines;
        engines.push_back(
            std::make_unique<Corvix::Analytics::GameAnalytics::GameAnalyticsEngine>());
        engines.push_back(std::make_unique<Corvix::Analytics::Facebook::FacebookAnalyticsEngine>());
        auto firebase = std::make_unique<Corvix::Analytics::Firebase::FirebaseAnalyticsEngine>();
        _firebase = firebase.get();
        engines.push_back(std::move(firebase));
        Analytics::Setup(consent, std::move(engines), [this](const std::string& engineID) {
            // Runs on the Firebase worker for "firebase_analytics"; the test reads these
            // only after waiting for that worker.
            _heard.push_back(engineID);
            _firebaseCollectingWhenHeard = Sdk::Firebase::Analytics::IsAnalyticsCollectionEnabled();
        });
        if (changedBeforeFirebaseIsReady) {
            Analytics::SetAnalyticsConsent(*changedBeforeFirebaseIsReady);
            Sdk::Firebase::App::HoldDependencyChecks(false);
        }
        _firebase->WaitForDependencyCheck();
        Sdk::Outbox::ClearRecorded();
    }

    static void ExpectCollecting(bool on) {
        EXPECT_EQ(Sdk::Firebase::Analytics::IsAnalyticsCollectionEnabled(), on);
        EXPECT_EQ(Sdk::Facebook::FacebookSdk::IsAutoLogAppEventsEnabled(), on);
        EXPECT_EQ(Sdk::Facebook::FacebookSdk::IsAdvertiserIDCollectionEnabled(), on);
        EXPECT_EQ(Sdk::GameAnalytics::GameAnalytics::IsEventSubmissionEnabled(), on);
    }

    Corvix::Analytics::Firebase::FirebaseAnalyticsEngine* _firebase = nullptr;
    std::vector<std::string> _heard;
    bool _firebaseCollectingWhenHeard = false;
};

TEST_F(AnalyticsWithServicesTest, EnginesReportInOrderAndUnknownConsentCollects) {
    SetUpServices(Consent::Unknown);
    EXPECT_EQ(_heard, (std::vector<std::string>{"game_analytics", "facebook_analytics",
                                                "firebase_analytics"}));
    ExpectCollecting(true);
    Analytics::LogTutorialBegin();
    EXPECT_EQ(Firebase().size(), 1u);
    EXPECT_EQ(Facebook().size(), 1u);
    EXPECT_EQ(GameAnalytics().size(), 1u);
}

TEST_F(AnalyticsWithServicesTest, DisagreeAtSetupSilencesAllThree) {
    SetUpServices(Consent::Disagree);
    ExpectCollecting(false);
    EXPECT_FALSE(_firebaseCollectingWhenHeard);
    Analytics::LogTutorialBegin();
    Analytics::LogEvent("game_end_reached", "games", 3);
    Analytics::LogEarnVirtualCurrency("coins", 10, "reward", "word.level.complete");
    EXPECT_TRUE(Firebase().empty());
    EXPECT_TRUE(Facebook().empty());
    EXPECT_TRUE(GameAnalytics().empty());
}

TEST_F(AnalyticsWithServicesTest, DisagreeAfterStartUpSilencesAllThreeAtOnce) {
    SetUpServices(Consent::Agree);
    Analytics::SetAnalyticsConsent(Consent::Disagree);
    ExpectCollecting(false);
    Analytics::LogEvent("details_clicked", "level_id", "a7");
    EXPECT_TRUE(Firebase().empty());
    EXPECT_TRUE(Facebook().empty());
    EXPECT_TRUE(GameAnalytics().empty());

    Analytics::SetAnalyticsConsent(Consent::Agree);
    ExpectCollecting(true);
}

// The Firebase report comes later, on its worker: by then the player may have changed the
// consent, and that newer choice must not be overwritten by the one given at setup.
TEST_F(AnalyticsWithServicesTest, ConsentChangedBeforeFirebaseIsReadyWinsOverTheSetupConsent) {
    struct Case {
        Consent atSetup;
        Consent changedTo;
        bool collecting;
    };
    const std::vector<Case> cases{
        {Consent::Agree, Consent::Disagree, false},
        {Consent::Unknown, Consent::Disagree, false},
        {Consent::Disagree, Consent::Agree, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.atSetup));
        SetUpServices(c.atSetup, c.changedTo);
        EXPECT_EQ(_heard.back(), "firebase_analytics");
        EXPECT_EQ(_firebaseCollectingWhenHeard, c.collecting);
        ExpectCollecting(c.collecting);
        Analytics::LogTutorialBegin();
        EXPECT_EQ(Firebase().empty(), !c.collecting);
        EXPECT_EQ(Facebook().empty(), !c.collecting);
        EXPECT_EQ(GameAnalytics().empty(), !c.collecting);

        Analytics::ResetForTesting();
        ResetSdks();
        Sdk::Outbox::ClearRecorded();
        _heard.clear();
    }
}

TEST_F(AnalyticsWithServicesTest, LevelReferenceIsTextEverywhereAndNoGameAnalyticsValue) {
    SetUpServices(Consent::Agree);
    Analytics::LogEvent("letter_joker_used", "level", "animals_3");
    EXPECT_EQ(Firebase(), std::vector<nlohmann::json>{nlohmann::json::parse(
                              R"({"event": "letter_joker_used", "parameters": [
                                  {"name": "level", "type": "string", "value": "animals_3"}]})")});
    ASSERT_EQ(Facebook().size(), 1u);
    EXPECT_EQ(Facebook()[0]["parameters"], (nlohmann::json{{"level", "animals_3"}}));
    EXPECT_TRUE(GameAnalytics().empty());
}

TEST_F(AnalyticsWithServicesTest, GamesCounterIsAGameAnalyticsValue) {
    SetUpServices(Consent::Agree);
    Analytics::LogEvent("game_end_reached", "games", 12);
    EXPECT_EQ(GameAnalytics(), std::vector<nlohmann::json>{nlohmann::json::parse(
                                   R"({"category": "design", "event_id": "game_end_reached",
                                       "value": 12.0})")});
    ASSERT_EQ(Firebase().size(), 1u);
    EXPECT_EQ(Firebase()[0]["parameters"][0]["type"], "int");
}

TEST_F(AnalyticsWithServicesTest, LevelEndMapTypesSuccessAsTextAndSkipsGameAnalytics) {
    SetUpServices(Consent::Agree);
    Analytics::LogEvent("classic_level_end", {{"level", "animals_4"}, {"success", true}});
    EXPECT_EQ(Firebase(), std::vector<nlohmann::json>{nlohmann::json::parse(
                              R"({"event": "classic_level_end", "parameters": [
                                  {"name": "level", "type": "string", "value": "animals_4"},
                                  {"name": "success", "type": "string", "value": "True"}]})")});
    ASSERT_EQ(Facebook().size(), 1u);
    EXPECT_EQ(Facebook()[0]["parameters"],
              (nlohmann::json{{"level", "animals_4"}, {"success", "True"}}));
    EXPECT_TRUE(GameAnalytics().empty());
}

}  // namespace
