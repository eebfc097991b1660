#include "platform/assets/asset_store.h"

#include <fstream>

#include <gtest/gtest.h>

#include "support/temp_data_dir.h"

namespace {

using Platform::AssetNotFoundError;
using Platform::AssetReadError;
using Platform::AssetStore;

void Write(const std::filesystem::path& file, const std::string& text) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
}

// A project in a temporary folder: <project>/assets is the root and the emoji package sits in
// <project>/node_modules, as the setup step installs it.
class AssetStoreTest : public testing::Test {
protected:
    AssetStoreTest() : _project(_temp.Path() / "project"), _root(_project / "assets") {
        Write(_root / "Datas/English/packs.json", R"({"packs":[]})");
        Write(_root / "Localizations/notes.txt", "plain text");
        Write(_root / "Localizations/both.json", "json wins");
        Write(_root / "Localizations/both.txt", "txt loses");
        Write(_root / "UI/coin.svg", "<svg/>");
        Write(_root / "UI/star.png", "png");
        Write(_root / "UI/both.svg", "<svg/>");
        Write(_root / "UI/both.png", "png");
        Write(_root / "Emojis/emojis.json",
              R"({"package":"@twemoji/svg","emojis":{"lion":"1f981","missing":"1f000",)"
              R"("sneaky":"../../secret"}})");
        Write(_root / "Emojis/custom.svg", "<svg/>");
        Write(_project / "node_modules/@twemoji/svg/1f981.svg", "<svg lion/>");
        Write(_temp.Path() / "secret.json", "outside");
        AssetStore::SetRoot(_root);
    }
    ~AssetStoreTest() override { AssetStore::SetRoot({}); }

    TestSupport::TempDataDir _temp;
    std::filesystem::path _project;
    std::filesystem::path _root;
};

TEST_F(AssetStoreTest, TextAssetsArePickedByExtensionJsonFirst) {
    EXPECT_EQ(AssetStore::ReadText("Datas/English/packs"), R"({"packs":[]})");
    EXPECT_EQ(AssetStore::ReadText("Localizations/notes"), "plain text");
    EXPECT_EQ(AssetStore::ReadText("Localizations/both"), "json wins");
    EXPECT_TRUE(AssetStore::TextExists("Datas/English/packs"));
    EXPECT_FALSE(AssetStore::TextExists("Datas/French/packs"));
}

TEST_F(AssetStoreTest, PathsOutsideTheRootOrMissingAreNoSuchAsset) {
    const std::vector<std::string> paths = {"Datas/French/packs",
                                            "",
                                            "../secret",
                                            "Datas/../../secret",
                                            "/etc/passwd",
                                            (_temp.Path() / "secret").string(),
                                            "Datas/English/packs.json"};
    for (const auto& path : paths) {
        SCOPED_TRACE(path);
        EXPECT_FALSE(AssetStore::TextExists(path));
        try {
            AssetStore::ReadText(path);
            ADD_FAILURE() << "read " << path;
        } catch (const AssetNotFoundError& error) {
            EXPECT_EQ(std::string(error.what()), "no such asset: " + path);
        }
        EXPECT_THROW(AssetStore::PictureFile(path), AssetNotFoundError);
    }
}

TEST_F(AssetStoreTest, UnreadableAssetIsAReadErrorNamingTheFile) {
    // A folder where a file should be cannot be read, even by root (permissions would not stop
    // it).
    std::filesystem::create_directories(_root / "Datas/Broken/packs.json");
    try {
        AssetStore::ReadText("Datas/Broken/packs");
        ADD_FAILURE() << "read a folder";
    } catch (const AssetReadError& error) {
        EXPECT_EQ(std::string(error.what()), "cannot read asset " +
                                                 (_root / "Datas/Broken/packs.json").string() +
                                                 ": Is a directory");
    }
}

TEST_F(AssetStoreTest, PicturesPreferSvgThenPng) {
    EXPECT_EQ(AssetStore::PictureFile("UI/coin"), _root / "UI/coin.svg");
    EXPECT_EQ(AssetStore::PictureFile("UI/star"), _root / "UI/star.png");
    EXPECT_EQ(AssetStore::PictureFile("UI/both"), _root / "UI/both.svg");
}

TEST_F(AssetStoreTest, EmojiNamesAreFoundInTheInstalledPackage) {
    EXPECT_EQ(AssetStore::PictureFile("Emojis/lion"),
              _project / "node_modules/@twemoji/svg/1f981.svg");
    AssetStore::SetRoot(_root.string() + "/");
    EXPECT_EQ(AssetStore::PictureFile("Emojis/lion"),
              _project / "node_modules/@twemoji/svg/1f981.svg");
    AssetStore::SetRoot(_root);
    // A name absent from the table may still be a picture of ours.
    EXPECT_EQ(AssetStore::PictureFile("Emojis/custom"), _root / "Emojis/custom.svg");
    for (const char* path : {"Emojis/missing", "Emojis/unknown", "Emojis/sneaky"}) {
        SCOPED_TRACE(path);
        try {
            AssetStore::PictureFile(path);
            ADD_FAILURE() << "found " << path;
        } catch (const AssetNotFoundError& error) {
            EXPECT_EQ(std::string(error.what()), std::string("no such asset: ") + path);
        }
    }
}

TEST_F(AssetStoreTest, EmojiTableIsReadAgainForANewRoot) {
    ASSERT_NO_THROW(AssetStore::PictureFile("Emojis/lion"));
    const auto other = _temp.Path() / "other" / "assets";
    Write(other / "Emojis/emojis.json", R"({"package":"@twemoji/svg","emojis":{"cat":"1f408"}})");
    Write(other.parent_path() / "node_modules/@twemoji/svg/1f408.svg", "<svg cat/>");
    AssetStore::SetRoot(other);
    EXPECT_EQ(AssetStore::PictureFile("Emojis/cat"),
              other.parent_path() / "node_modules/@twemoji/svg/1f408.svg");
    EXPECT_THROW(AssetStore::PictureFile("Emojis/lion"), AssetNotFoundError);
}

TEST_F(AssetStoreTest, APreloadedEmojiTableAnswersAsTheFileDoes) {
    AssetStore::PreloadEmojiTable();
    EXPECT_EQ(AssetStore::PictureFile("Emojis/lion"),
              _project / "node_modules/@twemoji/svg/1f981.svg");
    EXPECT_THROW(AssetStore::PictureFile("Emojis/missing"), AssetNotFoundError);

    // Read for the root of its time: a root set after it gets its own table.
    const auto other = _temp.Path() / "other" / "assets";
    Write(other / "Emojis/emojis.json", R"({"package":"@twemoji/svg","emojis":{"cat":"1f408"}})");
    Write(other.parent_path() / "node_modules/@twemoji/svg/1f408.svg", "<svg cat/>");
    Write(_root / "Emojis/emojis.json", R"({"package":"@twemoji/svg","emojis":{"dog":"1f415"}})");
    AssetStore::SetRoot(_temp.Path() / "third");
    AssetStore::PreloadEmojiTable();
    AssetStore::SetRoot(other);
    EXPECT_EQ(AssetStore::PictureFile("Emojis/cat"),
              other.parent_path() / "node_modules/@twemoji/svg/1f408.svg");

    // A broken table read in the background is reported where a picture is asked for.
    const auto broken = _temp.Path() / "broken" / "assets";
    Write(broken / "Emojis/emojis.json", R"({"emojis": [)");
    AssetStore::SetRoot(broken);
    AssetStore::PreloadEmojiTable();
    EXPECT_THROW(AssetStore::PictureFile("Emojis/lion"), AssetReadError);
}

TEST_F(AssetStoreTest, BrokenEmojiTableIsAReadError) {
    // Each fixture has a root of its own, so no table of an earlier test is cached for it.
    Write(_root / "Emojis/emojis.json", R"({"emojis": [)");
    EXPECT_THROW(AssetStore::PictureFile("Emojis/lion"), AssetReadError);
}

TEST_F(AssetStoreTest, FontsComeFromTheRootThenTheSystem) {
    Write(_root / "Fonts/Game.ttf", "font");
    EXPECT_EQ(AssetStore::FontFile("Game.ttf"), _root / "Fonts/Game.ttf");
    EXPECT_EQ(AssetStore::FontFile("NotoSans-Bold.ttf"),
              "/usr/share/fonts/truetype/noto/NotoSans-Bold.ttf");
    for (const char* name : {"Nothing.ttf", "../Fonts/Game.ttf", "/etc/passwd"}) {
        SCOPED_TRACE(name);
        try {
            AssetStore::FontFile(name);
            ADD_FAILURE() << "found " << name;
        } catch (const AssetNotFoundError& error) {
            EXPECT_EQ(std::string(error.what()), std::string("no such asset: Fonts/") + name);
        }
    }
}

TEST(AssetStoreRoot, EnvironmentSetByTheTestRunnerThenSetRoot) {
    const char* fromEnvironment = std::getenv("FACTILE_ASSETS_DIR");
    ASSERT_NE(fromEnvironment, nullptr) << "CTest sets FACTILE_ASSETS_DIR for every test";
    EXPECT_EQ(AssetStore::Root(), std::filesystem::path(fromEnvironment));
    AssetStore::SetRoot("/somewhere/assets");
    EXPECT_EQ(AssetStore::Root(), std::filesystem::path("/somewhere/assets"));
    AssetStore::SetRoot({});
    EXPECT_EQ(AssetStore::Root(), std::filesystem::path(fromEnvironment));
}

}  // namespace
