#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/device/application.h"
#include "platform/device/device_language.h"
#include "support/log_capture.h"

namespace {

using Engine::Application;

struct ApplicationTest : ::testing::Test {
    std::vector<std::string> opened;
    bool openerSucceeds = true;
    Application::UrlOpener previous;

    void SetUp() override {
        previous = Application::SetUrlOpener([this](const std::string& url) {
            opened.push_back(url);
            return openerSucceeds;
        });
    }
    void TearDown() override { Application::SetUrlOpener(previous); }
};

TEST_F(ApplicationTest, OpensOnlyWebAddresses) {
    struct Case {
        const char* url;
        bool opened;
    };
    const Case cases[] = {
        {"https://example.org/wiki/Cat", true},
        {"http://example.org", true},
        {"HTTPS://example.org/form?usp=pp_url&entry.1=a%20b", true},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"intent://scan/#Intent;scheme=zxing;end", false},
        {"example.org", false},
        {"https://", false},
        {"https:///path-without-host", false},
        {"", false},
        {" https://example.org", false},
    };
    for (const Case& c : cases) {
        TestSupport::LogCapture log;
        opened.clear();
        EXPECT_EQ(Application::OpenUrl(c.url), c.opened) << c.url;
        if (c.opened) {
            EXPECT_EQ(opened, std::vector<std::string>{c.url});
            EXPECT_TRUE(log.Warnings().empty());
        } else {
            EXPECT_TRUE(opened.empty()) << c.url;
            EXPECT_EQ(log.Warnings(),
                      std::vector<std::string>{
                          "[Application] Refused to open a URL that is not http or https."});
        }
    }
}

TEST_F(ApplicationTest, ReportsWhenTheSystemCannotOpenTheUrl) {
    openerSucceeds = false;
    TestSupport::LogCapture log;
    EXPECT_FALSE(Application::OpenUrl("https://example.org"));
    EXPECT_EQ(log.Warnings(),
              std::vector<std::string>{"[Application] The system could not open the URL."});
}

TEST(ApplicationFacts, VersionAndLanguageComeFromTheBuildAndTheDevice) {
    EXPECT_EQ(Application::Version(), FACTILE_VERSION);
    EXPECT_FALSE(Application::Version().empty());
    Platform::DeviceLanguage::SetOverride("French");
    EXPECT_EQ(Application::DeviceLanguage(), "French");
    Platform::DeviceLanguage::SetOverride("");
}

}  // namespace
