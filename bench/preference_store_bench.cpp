// One durable save of a level in progress (about 2 KB of JSON): through the SQLite preference
// store, against the usual "write a temporary file, fsync, rename, fsync the folder" of many
// games. Both write into the same folder of the data directory, so they meet the same disk.
// Wall time: what they cost is waiting on the disk.

#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include "bench/durable_file_save.h"
#include "platform/paths/data_directory.h"
#include "platform/prefs/preference_store.h"

namespace {

std::string ProgressionJson() {
    nlohmann::json letters = nlohmann::json::array();
    for (int i = 0; letters.dump().size() < 1900; ++i) {
        letters.push_back({{"Character", std::string(1, static_cast<char>('A' + i % 26))},
                           {"IndexInKeyboard", i},
                           {"IndexInWord", i % 7 - 1},
                           {"IndexWord", i % 3},
                           {"IsJokerLetter", i % 5 == 0}});
    }
    return nlohmann::json{{"level", 12}, {"letters", letters}}.dump();
}

// A fresh folder under the data directory, removed when the benchmark ends.
class BenchFolder {
public:
    explicit BenchFolder(const std::string& name)
        : _path(Platform::DataDirectory::Path() / "bench" / name) {
        std::filesystem::remove_all(_path);
        std::filesystem::create_directories(_path);
    }
    ~BenchFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(_path, ignored);
    }
    const std::filesystem::path& Path() const { return _path; }

private:
    std::filesystem::path _path;
};

void PreferenceStoreSetString(benchmark::State& state) {
    BenchFolder folder("prefs");
    Platform::PreferenceStore store(folder.Path() / "prefs.sqlite");
    std::string value = ProgressionJson();
    int round = 0;
    for (auto _ : state) {
        // A different value each round, as each letter play saves a changed level.
        value[10] = static_cast<char>('0' + round++ % 10);
        store.SetString("progress.progression.pack_animals", value);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * value.size()));
}
BENCHMARK(PreferenceStoreSetString)->Unit(benchmark::kMicrosecond)->UseRealTime();

// What the typed storage did on every write before its commit was trusted alone: the write,
// then a checkpoint of the journal.
void PreferenceStoreSetStringAndCheckpoint(benchmark::State& state) {
    BenchFolder folder("prefs-checkpoint");
    Platform::PreferenceStore store(folder.Path() / "prefs.sqlite");
    std::string value = ProgressionJson();
    int round = 0;
    for (auto _ : state) {
        value[10] = static_cast<char>('0' + round++ % 10);
        store.SetString("progress.progression.pack_animals", value);
        store.Checkpoint();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * value.size()));
}
BENCHMARK(PreferenceStoreSetStringAndCheckpoint)->Unit(benchmark::kMicrosecond)->UseRealTime();

// A first start on a new phone: the store created in an empty folder and its first value
// written durably, as the game does before its first frame. Closing it (a checkpoint, at quit
// in the game) is left out of the time.
void PreferenceStoreFirstStart(benchmark::State& state) {
    BenchFolder folder("first-start");
    std::optional<Platform::PreferenceStore> store;
    for (auto _ : state) {
        state.PauseTiming();
        store.reset();
        for (const auto& entry : std::filesystem::directory_iterator(folder.Path())) {
            std::filesystem::remove(entry.path());
        }
        state.ResumeTiming();
        store.emplace(folder.Path() / "prefs.sqlite");
        store->SetString("localizer.locale.selected", "English");
    }
}
BENCHMARK(PreferenceStoreFirstStart)->Unit(benchmark::kMicrosecond)->UseRealTime();

void TemporaryFileFsyncRename(benchmark::State& state) {
    BenchFolder folder("file");
    const std::string target = (folder.Path() / "progression.json").string();
    std::string value = ProgressionJson();
    int round = 0;
    for (auto _ : state) {
        value[10] = static_cast<char>('0' + round++ % 10);
        if (!Bench::SaveThroughRename(target, value, folder.Path().string())) {
            state.SkipWithError("the temporary-file write failed");
            break;
        }
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * value.size()));
}
BENCHMARK(TemporaryFileFsyncRename)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace
