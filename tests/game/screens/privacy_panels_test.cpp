#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/engine_loop.h"
#include "engine/core/node.h"
#include "engine/device/application.h"
#include "engine/render/canvas_group.h"
#include "engine/ui/button.h"
#include "engine/ui/rich_text.h"
#include "game/screens/behaviours/switch_toggle.h"
#include "game/screens/privacy/privacy_gate_panel_controller.h"
#include "game/screens/privacy/privacy_panel_controller.h"
#include "game/support/constants.h"
#include "game/support/privacy.h"
#include "library/storage/pref_storage.h"
#include "platform/prefs/preference_store.h"
#include "support/temp_data_dir.h"
#include "support/test_input.h"

namespace {

using namespace zib::screens;
using zib::appendix::Constants;
using zib::appendix::Privacy;
using Consent = Privacy::Consent;
using ConsentType = Privacy::ConsentType;
using Announced = std::vector<std::pair<ConsentType, Consent>>;

// 0.25 s transitions are 15 frames of 1/60 s; a tap takes two frames.
constexpr int TransitionFrames = 15;
// An old time, stored so that a test sees a save write a fresh one.
const std::string OldTime = "5249136578427387904";

class PrivacyPanelsTest : public ::testing::Test {
protected:
    PrivacyPanelsTest() {
        Platform::PreferenceStore::ResetDefault();
        _announcements = Privacy::OnConsentUpdated().Connect(
            [this](ConsentType type, Consent consent) { announced.emplace_back(type, consent); });
    }
    ~PrivacyPanelsTest() override { Platform::PreferenceStore::ResetDefault(); }

    static bool Usable(const Engine::Node& control) {
        return control.GetComponent<Engine::Button>()->Interactable() &&
               Engine::CanvasGroup::AllowsInteraction(control);
    }
    static void StoreOldTimes() {
        Corvix::Storage::PrefStorage::SetString(Constants::SETTINGS_CONSENT_ADS_DATE, OldTime);
        Corvix::Storage::PrefStorage::SetString(Constants::SETTINGS_CONSENT_ANALYTICS_DATE,
                                                OldTime);
    }
    static void ExpectFreshTimes() {
        for (const auto& key :
             {Constants::SETTINGS_CONSENT_ADS_DATE, Constants::SETTINGS_CONSENT_ANALYTICS_DATE}) {
            const std::string stored = Corvix::Storage::PrefStorage::GetString(key);
            EXPECT_FALSE(stored.empty());
            EXPECT_NE(stored, OldTime);
        }
        EXPECT_TRUE(Privacy::GetConsentDate(ConsentType::Ads).has_value());
        EXPECT_TRUE(Privacy::GetConsentDate(ConsentType::Analytics).has_value());
    }
    // Shows the gate and waits until it has slid in.
    PrivacyGatePanelController& ShowGate() {
        PrivacyGatePanelController& gate = PrivacyGatePanelController::Create(loop.Root());
        gate.OnPrivacyGateClosed.Add([this] { ++gateClosed; });
        gate.Show(0.25f, 0.0f, nullptr);
        loop.RunFrames(TransitionFrames);
        return gate;
    }
    Engine::Node& GateChild(const char* path) {
        return *loop.Root().Find(std::string("Privacy gate/Content/Card/") + path);
    }

    TestSupport::TempDataDir dataDir;
    Engine::EngineLoop loop;
    TestSupport::TestInput input{loop};
    Announced announced;
    int gateClosed = 0;

private:
    Engine::Connection _announcements;
};

// The panel reads as one card: title, the two consent sections and the save button follow
// each other without wide empty bands, each partner list has the room its lines take, and
// the card is as tall as what it holds.
TEST_F(PrivacyPanelsTest, PanelStacksItsRowsInACardAsTallAsTheyAre) {
    PrivacyPanelController& panel = PrivacyPanelController::Create(loop.Root());
    panel.Show(false, 0.25f, 0.0f, nullptr);
    loop.RunFrames(TransitionFrames);
    const auto bounds = [&](const char* path) {
        const Engine::Node* node = loop.Root().Find(std::string("Privacy panel/Content/") + path);
        EXPECT_NE(node, nullptr) << path;
        const Engine::Rect local = node->Transform().LocalRect();
        const Engine::Vec2 low = node->Transform().TransformPoint({local.x, local.y});
        const Engine::Vec2 high =
            node->Transform().TransformPoint({local.x + local.width, local.y + local.height});
        return std::pair{low.y, high.y};  // bottom, top
    };
    const auto card = bounds("Card");
    const char* stack[] = {"Card/Title", "Card/Ads", "Card/Analytics", "Card/Validate"};
    float above = card.second;
    for (const char* path : stack) {
        SCOPED_TRACE(path);
        const auto [bottom, top] = bounds(path);
        EXPECT_LE(top, above) << "overlaps what is above it";
        EXPECT_LE(above - top, 70.0f) << "an empty band above it";
        above = bottom;
    }
    EXPECT_GE(above, card.first);
    EXPECT_LE(above - card.first, 70.0f) << "an empty band under the save button";
    EXPECT_LT(card.second - card.first, 1920.0f);

    for (const Engine::RichText* partners :
         {panel.adsProviderLabel, panel.analyticsProviderLabel}) {
        ASSERT_FALSE(partners->Markup().empty());
        const float needed = partners->TextInfo().PreferredSize().y;
        EXPECT_GT(needed, 0.0f);
        EXPECT_LE(needed, partners->Transform().Size().y + 0.5f) << partners->Markup();
    }
    // The analytics partners take two lines at this width, so their section is the taller.
    EXPECT_GT(panel.analyticsProviderLabel->Transform().Size().y,
              panel.adsProviderLabel->Transform().Size().y);
}

TEST_F(PrivacyPanelsTest, GateButtonsWaitForTheAgeSwitch) {
    PrivacyGatePanelController& gate = ShowGate();
    Engine::Node& accept = GateChild("Accept");
    Engine::Node& personalize = GateChild("Personalize");
    EXPECT_FALSE(gate.ageToggle->IsOn());
    EXPECT_FALSE(Usable(accept));
    EXPECT_FALSE(Usable(personalize));
    input.Tap(accept);
    input.Tap(personalize);
    loop.RunFrames(TransitionFrames);
    EXPECT_FALSE(Privacy::HasChosenConsent());
    EXPECT_EQ(gate.PrivacySubpanel(), nullptr);

    // The words of the age line toggle the switch as well as the switch itself.
    input.Tap(GateChild("Age/Label"));
    EXPECT_TRUE(gate.ageToggle->IsOn());
    EXPECT_TRUE(Usable(accept));
    EXPECT_TRUE(Usable(personalize));
    input.Tap(gate.ageToggle->GetNode());
    EXPECT_FALSE(gate.ageToggle->IsOn());
    EXPECT_FALSE(Usable(accept));
    EXPECT_FALSE(Usable(personalize));
}

TEST_F(PrivacyPanelsTest, AcceptingAtTheGateStoresBothConsentsSilentlyThenCloses) {
    StoreOldTimes();
    PrivacyGatePanelController& gate = ShowGate();
    input.Tap(GateChild("Age/Switch"));
    input.Tap(GateChild("Accept"));
    EXPECT_EQ(Privacy::GetConsent(ConsentType::Ads), Consent::Agree);
    EXPECT_EQ(Privacy::GetConsent(ConsentType::Analytics), Consent::Agree);
    EXPECT_EQ(Platform::PreferenceStore::Default().GetString("settings.consent.ads", ""), "2");
    EXPECT_EQ(Platform::PreferenceStore::Default().GetString("settings.consent.analytics", ""),
              "2");
    ExpectFreshTimes();
    EXPECT_TRUE(Privacy::HasChosenConsent());
    EXPECT_EQ(announced, Announced{});
    EXPECT_TRUE(gate.IsClosing());
    EXPECT_EQ(gateClosed, 0) << "raised once the gate has slid out";
    loop.RunFrames(TransitionFrames);
    EXPECT_EQ(gateClosed, 1);
    loop.Step();
    EXPECT_EQ(loop.Root().Find("Privacy gate"), nullptr);
}

TEST_F(PrivacyPanelsTest, PersonalisingAtTheGateStartsAllOnAndSavesTheChoiceSilently) {
    PrivacyGatePanelController& gate = ShowGate();
    input.Tap(GateChild("Age/Switch"));
    input.Tap(GateChild("Personalize"));
    PrivacyPanelController* panel = gate.PrivacySubpanel();
    ASSERT_NE(panel, nullptr);
    loop.RunFrames(TransitionFrames);
    // The gate stays below, but what its taller card holds has faded out, so that none of
    // its buttons shows around the privacy panel's.
    EXPECT_NE(loop.Root().Find("Privacy gate"), nullptr);
    for (const char* view : {"Title", "Age", "Accept", "Personalize"}) {
        const auto* group = GateChild(view).GetComponent<Engine::CanvasGroup>();
        ASSERT_NE(group, nullptr) << view;
        EXPECT_FLOAT_EQ(group->Alpha(), 0.0f) << view;
    }
    EXPECT_TRUE(panel->adsToggle->IsOn());
    EXPECT_TRUE(panel->analyticsToggle->IsOn());
    EXPECT_TRUE(panel->acceptButton->IsActiveSelf());
    EXPECT_FALSE(panel->validateButton->IsActiveSelf());
    // The partners of each consent, from the settings file, each a link.
    EXPECT_NE(panel->adsProviderLabel->Markup().find("AppLovin"), std::string::npos);
    EXPECT_NE(panel->analyticsProviderLabel->Markup().find("GameAnalytics"), std::string::npos);

    input.Tap(panel->analyticsToggle->GetNode());
    EXPECT_FALSE(panel->AnalyticsConsent());
    input.Tap(*panel->acceptButton);
    EXPECT_EQ(Privacy::GetConsent(ConsentType::Ads), Consent::Agree);
    EXPECT_EQ(Privacy::GetConsent(ConsentType::Analytics), Consent::Disagree);
    EXPECT_EQ(announced, Announced{});
    // The privacy panel slides out, then the gate.
    loop.RunFrames(TransitionFrames);
    EXPECT_EQ(gateClosed, 0);
    loop.RunFrames(TransitionFrames + 1);
    EXPECT_EQ(gateClosed, 1);
    loop.Step();
    EXPECT_EQ(loop.Root().Find("Privacy gate"), nullptr);
    EXPECT_EQ(loop.Root().Find("Privacy panel"), nullptr);
}

TEST_F(PrivacyPanelsTest, FromTheSettingsThePanelShowsTheStoredChoicesAndAnnouncesBoth) {
    struct Case {
        const char* name;
        Consent ads;
        Consent analytics;
        bool adsOn;
        bool analyticsOn;
    };
    const Case cases[] = {
        {"ads refused", Consent::Disagree, Consent::Agree, false, true},
        // Never chosen shows as off, and saving it stores a refusal.
        {"never chosen", Consent::Unknown, Consent::Unknown, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Privacy::SetConsent(ConsentType::Ads, c.ads, false);
        Privacy::SetConsent(ConsentType::Analytics, c.analytics, false);
        StoreOldTimes();
        announced.clear();
        PrivacyPanelController& panel = PrivacyPanelController::Create(loop.Root());
        int closed = 0;
        panel.OnPrivacyClosed.Add([&] { ++closed; });
        panel.Show(false, 0.25f, 0.0f, nullptr);
        loop.RunFrames(TransitionFrames);
        EXPECT_EQ(panel.adsToggle->IsOn(), c.adsOn);
        EXPECT_EQ(panel.analyticsToggle->IsOn(), c.analyticsOn);
        EXPECT_FALSE(panel.acceptButton->IsActiveSelf());
        EXPECT_TRUE(panel.validateButton->IsActiveSelf());

        input.Tap(*panel.validateButton);
        const auto asStored = [](bool on) { return on ? Consent::Agree : Consent::Disagree; };
        EXPECT_EQ(announced, (Announced{{ConsentType::Ads, asStored(c.adsOn)},
                                        {ConsentType::Analytics, asStored(c.analyticsOn)}}));
        ExpectFreshTimes();
        loop.RunFrames(TransitionFrames);
        EXPECT_EQ(closed, 1);
        loop.Step();
    }
}

TEST_F(PrivacyPanelsTest, PartnerLinksOpenInTheBrowser) {
    std::vector<std::string> opened;
    Engine::Application::UrlOpener previous =
        Engine::Application::SetUrlOpener([&](const std::string& url) {
            opened.push_back(url);
            return true;
        });
    PrivacyPanelController& panel = PrivacyPanelController::Create(loop.Root());
    panel.Show(false, 0.25f, 0.0f, nullptr);
    loop.RunFrames(TransitionFrames);
    Engine::RichText& label = *panel.adsProviderLabel;
    const Engine::RichTextLayout& layout = label.TextInfo();
    ASSERT_GT(layout.CharacterCount(), 2);
    // The middle of the second letter of the first name.
    const Engine::Vec2 onLink =
        label.Transform().TransformPoint(layout.Characters()[1].quad.Bounds().Center());
    input.Tap(onLink);
    Engine::Application::SetUrlOpener(std::move(previous));
    EXPECT_EQ(opened, std::vector<std::string>{"https://www.applovin.com/privacy/"});
}

}  // namespace
