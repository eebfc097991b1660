#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench/durable_file_save.h"
#include "game/model/game_engine.h"
#include "platform/assets/asset_store.h"
#include "platform/paths/data_directory.h"
#include "platform/prefs/preference_store.h"

namespace {

// A word level started over a small catalogue, in a data folder of its own removed at the end.
class LetterBench {
public:
    LetterBench() : _root(std::filesystem::temp_directory_path() / "factile-play-letter-bench") {
        std::filesystem::remove_all(_root);
        std::filesystem::create_directories(_root / "assets" / "Datas" / "English");
        std::ofstream(_root / "assets" / "Datas" / "English" / "packs.json")
            << R"({"packs": [{"id": "pack_bench", "levels": [{"id": "bench_0",
              "fact": "The {0} and the {1}.", "answers": ["HIPPOPOTAMUS", "CROCODILE"]}]}]})";
        Platform::AssetStore::SetRoot(_root / "assets");
        Platform::DataDirectory::SetOverride(_root / "data");
        Platform::PreferenceStore::ResetDefault();
        engine.Setup("English");
        engine.SelectPack(engine.Packs().front());
        engine.StartLevel();
    }
    ~LetterBench() {
        engine.Reset();
        Platform::PreferenceStore::ResetDefault();
        Platform::DataDirectory::SetOverride({});
        Platform::AssetStore::SetRoot({});
        std::filesystem::remove_all(_root);
    }
    LetterBench(const LetterBench&) = delete;
    LetterBench& operator=(const LetterBench&) = delete;

    // The tile goes into the word and comes back on alternate taps: the word is never solved.
    const zib::models::Letter& Tile() const { return engine.GetLetters().front(); }
    std::filesystem::path Folder() const { return _root / "data"; }

    zib::models::GameEngine& engine = zib::models::GameEngine::Instance();

private:
    std::filesystem::path _root;
};

// The value below which `share` of the values lie (0.5: the median).
double Quantile(std::vector<double> values, double share) {
    std::sort(values.begin(), values.end());
    return values.empty() ? 0.0
                          : values[static_cast<std::size_t>(share * (values.size() - 1) + 0.5)];
}

// One tap on a keyboard tile, as the word screen makes it: the letter moves, the whole level
// state is written durably to the preference database, and the move is reported. Wall time:
// the tap waits on the disk.
void BM_PlayLetterWithSave(benchmark::State& state) {
    LetterBench bench;
    int moves = 0;
    Platform::Connection connection = bench.engine.OnLetterCanMoved.Connect(
        [&](const zib::models::Letter&, bool, bool) { ++moves; });
    const zib::models::Letter& letter = bench.Tile();
    for (auto _ : state) {
        bench.engine.PlayLetter(letter);
    }
    state.SetItemsProcessed(state.iterations());
    benchmark::DoNotOptimize(moves);
}
BENCHMARK(BM_PlayLetterWithSave)->Unit(benchmark::kMicrosecond)->UseRealTime();

// The same tap against the durable save of many games (temporary file, fsync, rename, fsync
// of the folder) of the same level state, taken in turns in one run so both meet the same
// disk and the same load. Reports the medians of the wall times and their ratio, and the 99th
// percentiles.
void BM_PlayLetterAgainstDurableRename(benchmark::State& state) {
    LetterBench bench;
    const zib::models::Letter& letter = bench.Tile();
    const std::string target = (bench.Folder() / "progression.json").string();
    std::vector<double> letterTimes;
    std::vector<double> renameTimes;
    using Clock = std::chrono::steady_clock;
    for (auto _ : state) {
        const auto start = Clock::now();
        bench.engine.PlayLetter(letter);
        const auto played = Clock::now();
        const std::string saved =
            Platform::PreferenceStore::Default().GetString("progress.progression.pack_bench", "");
        const auto renameStart = Clock::now();
        if (!Bench::SaveThroughRename(target, saved, bench.Folder().string())) {
            state.SkipWithError("the temporary-file save failed");
            break;
        }
        const auto renamed = Clock::now();
        letterTimes.push_back(std::chrono::duration<double, std::micro>(played - start).count());
        renameTimes.push_back(
            std::chrono::duration<double, std::micro>(renamed - renameStart).count());
    }
    const double letterMedian = Quantile(letterTimes, 0.5);
    const double renameMedian = Quantile(renameTimes, 0.5);
    state.counters["letter_median_us"] = letterMedian;
    state.counters["rename_median_us"] = renameMedian;
    // The store copies its journal into the database once in so many commits; that tap pays for
    // it, which the median does not show.
    state.counters["letter_p99_us"] = Quantile(letterTimes, 0.99);
    state.counters["rename_p99_us"] = Quantile(renameTimes, 0.99);
    state.counters["ratio"] = renameMedian > 0 ? letterMedian / renameMedian : 0.0;
}
BENCHMARK(BM_PlayLetterAgainstDurableRename)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace
