#pragma once

#include <filesystem>

#include "platform/assets/asset_store.h"

namespace ModelTests {

// Catalogue fixtures next to these tests: fixtures/<name>/Datas/<Locale>/packs.json.
inline std::filesystem::path FixtureRoot(const char* name) {
    return std::filesystem::path(__FILE__).parent_path() / "fixtures" / name;
}

// Points the asset store at a fixture folder for one test.
class FixtureAssets {
public:
    explicit FixtureAssets(const char* name) { Platform::AssetStore::SetRoot(FixtureRoot(name)); }
    explicit FixtureAssets(const std::filesystem::path& root) {
        Platform::AssetStore::SetRoot(root);
    }
    ~FixtureAssets() { Platform::AssetStore::SetRoot({}); }
    FixtureAssets(const FixtureAssets&) = delete;
    FixtureAssets& operator=(const FixtureAssets&) = delete;
};

}  // namespace ModelTests
