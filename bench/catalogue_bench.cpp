#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "game/model/game_data.h"
#include "platform/assets/asset_store.h"

namespace {

// A catalogue shaped like the shipped one: packs of 50 word levels with two answers and their
// emojis, and one bonus level per five word levels.
std::string GeneratedCatalogue(int wordLevels) {
    nlohmann::json packs = nlohmann::json::array();
    int made = 0;
    for (int p = 0; made < wordLevels; ++p) {
        nlohmann::json pack = {{"id", "pack_" + std::to_string(p)},
                               {"name", "Pack " + std::to_string(p)},
                               {"color", "#FF8800"},
                               {"levels", nlohmann::json::array()},
                               {"bonus_levels", nlohmann::json::array()}};
        for (int l = 0; l < 50 && made < wordLevels; ++l, ++made) {
            pack["levels"].push_back(
                {{"id", "level_" + std::to_string(made)},
                 {"fact", "The {0} is the only big cat that lives in groups called {1}."},
                 {"answers", {"LION", "PRIDES"}},
                 {"emojis", {"🦁", "👨‍👩‍👧"}},
                 {"details", "Lions live in groups of up to forty animals in the savanna."},
                 {"source", "facts%2Flion%3Fref%3D" + std::to_string(made)}});
            if (l % 5 == 4) {
                pack["bonus_levels"].push_back({{"id", "bonus_" + std::to_string(made)},
                                                {"fact", "How many kilograms does a lion weigh?"},
                                                {"answer", 190},
                                                {"details", "Males are heavier."},
                                                {"source", "facts%2Flion-weight"}});
            }
        }
        packs.push_back(pack);
    }
    return nlohmann::json{{"metadata", {{"locale", "English"}, {"verified", true}}},
                          {"packs", packs}}
        .dump(1);
}

void BM_ParseCatalogue(benchmark::State& state) {
    const std::string text = GeneratedCatalogue(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        zib::models::GameData data = zib::models::GameData::Parse(text);
        benchmark::DoNotOptimize(data);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(text.size()));
}
BENCHMARK(BM_ParseCatalogue)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

// The whole start-up step: find the asset, read the file, parse it.
void BM_LoadCatalogueFile(benchmark::State& state) {
    const auto root = std::filesystem::temp_directory_path() /
                      ("factile-catalogue-bench-" + std::to_string(state.range(0)));
    std::filesystem::create_directories(root / "Datas" / "English");
    std::ofstream(root / "Datas" / "English" / "packs.json")
        << GeneratedCatalogue(static_cast<int>(state.range(0)));
    Platform::AssetStore::SetRoot(root);
    for (auto _ : state) {
        zib::models::GameData data = zib::models::GameData::Load("French");
        benchmark::DoNotOptimize(data);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
    Platform::AssetStore::SetRoot({});
    std::filesystem::remove_all(root);
}
BENCHMARK(BM_LoadCatalogueFile)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace
