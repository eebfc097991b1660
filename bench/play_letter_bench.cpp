#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "game/model/game_engine.h"
#include "platform/assets/asset_store.h"
#include "platform/paths/data_directory.h"
#include "platform/prefs/preference_store.h"

namespace {

// One tap on a keyboard tile, as the word screen makes it: the letter moves, the whole level
// state is written durably to the preference database, and the move is reported. The tile
// goes into the word and comes back on alternate taps, so the word is never solved.
void BM_PlayLetterWithSave(benchmark::State& state) {
    const auto root = std::filesystem::temp_directory_path() / "factile-play-letter-bench";
    std::filesystem::remove_all(root);
    std::filesystem::create_directories(root / "assets" / "Datas" / "English");
    std::ofstream(root / "assets" / "Datas" / "English" / "packs.json")
        << R"({"packs": [{"id": "pack_bench", "levels": [{"id": "bench_0",
              "fact": "The {0} and the {1}.", "answers": ["HIPPOPOTAMUS", "CROCODILE"]}]}]})";
    Platform::AssetStore::SetRoot(root / "assets");
    Platform::DataDirectory::SetOverride(root / "data");
    Platform::PreferenceStore::ResetDefault();

    zib::models::GameEngine& engine = zib::models::GameEngine::Instance();
    engine.Setup("English");
    engine.SelectPack(engine.Packs().front());
    engine.StartLevel();
    int moves = 0;
    Platform::Connection connection =
        engine.OnLetterCanMoved.Connect([&](const zib::models::Letter&, bool, bool) { ++moves; });
    const zib::models::Letter& letter = engine.GetLetters().front();

    for (auto _ : state) {
        engine.PlayLetter(letter);
    }
    state.SetItemsProcessed(state.iterations());
    benchmark::DoNotOptimize(moves);

    Platform::PreferenceStore::ResetDefault();
    Platform::DataDirectory::SetOverride({});
    Platform::AssetStore::SetRoot({});
    std::filesystem::remove_all(root);
}
BENCHMARK(BM_PlayLetterWithSave)->Unit(benchmark::kMicrosecond);

}  // namespace
