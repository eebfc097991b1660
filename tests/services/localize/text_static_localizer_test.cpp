#include "services/localize/text_static_localizer.h"

#include <gtest/gtest.h>

#include <fstream>

#include "engine/core/engine_loop.h"
#include "engine/ui/rich_text.h"
#include "engine/ui/text.h"
#include "library/localize/localizer.h"
#include "platform/assets/asset_store.h"
#include "platform/device/device_language.h"
#include "platform/prefs/preference_store.h"
#include "support/log_capture.h"
#include "support/temp_data_dir.h"

namespace Corvix::Localize {
namespace {

// Two small string files under a temporary assets root; the device speaks English.
class TextStaticLocalizerTest : public ::testing::Test {
protected:
    void SetUp() override {
        const std::filesystem::path folder = _assets.Path() / "assets" / "Localizations";
        std::filesystem::create_directories(folder);
        std::ofstream(folder / "English.json")
            << R"({"strings": [{"key": "btn.continue", "value": "Continue"}, {"key": "lbl.bonus", "value": "Bonus"}]})";
        std::ofstream(folder / "French.json")
            << R"({"strings": [{"key": "btn.continue", "value": "Continuer"}, {"key": "lbl.bonus", "value": "Bonus !"}]})";
        Platform::PreferenceStore::ResetDefault();
        Platform::AssetStore::SetRoot(_assets.Path() / "assets");
        Platform::DeviceLanguage::SetOverride("English");
        Localizer::ResetForTesting();
        Localizer::Setup(LocalizerSettings{"English", "Localizations/", true}, true);
    }
    void TearDown() override {
        Localizer::ResetForTesting();
        Platform::PreferenceStore::ResetDefault();
        Platform::AssetStore::SetRoot({});
        Platform::DeviceLanguage::SetOverride("");
    }

    TestSupport::TempDataDir _assets;
    Engine::EngineLoop _loop;
};

TEST_F(TextStaticLocalizerTest, ShowsTheKeysTextWhenFirstShownAndFollowsTheLocale) {
    Engine::Text& label = _loop.Root().Add<Engine::Text>("Continue label");
    auto& localizer = label.GetNode().AddComponent<TextStaticLocalizer>();
    localizer.stringKey = "btn.continue";
    Engine::RichText& rich = _loop.Root().Add<Engine::RichText>("Bonus title");
    auto& richLocalizer = rich.GetNode().AddComponent<TextStaticLocalizer>();
    richLocalizer.stringKey = "lbl.bonus";
    richLocalizer.autosync = false;
    EXPECT_EQ(label.Value(), "");  // nothing before the first frame on screen
    _loop.Step();
    EXPECT_EQ(label.Value(), "Continue");
    EXPECT_EQ(rich.Markup(), "Bonus");

    Localizer::SelectLocale("French");
    EXPECT_EQ(label.Value(), "Continuer");
    EXPECT_EQ(rich.Markup(), "Bonus");  // not synchronised
    richLocalizer.RefreshText();
    EXPECT_EQ(rich.Markup(), "Bonus !");

    // A hidden text stops listening and catches up only when refreshed.
    label.GetNode().Hide();
    Localizer::SelectLocale("English");
    EXPECT_EQ(label.Value(), "Continuer");
    label.GetNode().Show();
    Localizer::SelectLocale("French");
    EXPECT_EQ(label.Value(), "Continuer");
    Localizer::SelectLocale("English");
    EXPECT_EQ(label.Value(), "Continue");
}

TEST_F(TextStaticLocalizerTest, WarnsAboutAMissingKeyAndAMissingText) {
    TestSupport::LogCapture log;
    Engine::Text& label = _loop.Root().Add<Engine::Text>("Unnamed label");
    label.GetNode().AddComponent<TextStaticLocalizer>();
    Engine::Node& bare = _loop.Root().AddChild("No text here");
    bare.AddComponent<TextStaticLocalizer>().stringKey = "btn.continue";
    _loop.Step();
    EXPECT_EQ(label.Value(), "");
    // The empty key is then looked up like any other, and the localizer says it lacks it.
    EXPECT_EQ(
        log.Warnings(),
        (std::vector<std::string>{
            "[TextStaticLocalizer] No localization key for text in GameObject: 'Unnamed label'.",
            "[Localizer] String for key '' cannot be localized for 'English' locale.",
            "[TextStaticLocalizer] No supported text component to localize."}));
}

}  // namespace
}  // namespace Corvix::Localize
