#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "child_process.h"

namespace {

// The peak resident memory of the real game playing itself offscreen on a fresh data folder:
// the first pack (range 2 = 1) or every pack of the catalogue (range 2 = 0) at the size given.
// Each iteration is a whole process; its wall time is the iteration's time. The figures are
// the medians of the peak, the frames played and the seconds taken.
// FACTILE_MEMORY_PROGRAM measures another build of the game the same way.
void BM_AutoplayPeakMemory(benchmark::State& state) {
    const std::string size = std::to_string(state.range(0)) + "x" + std::to_string(state.range(1));
    const std::filesystem::path scratch = std::filesystem::temp_directory_path() /
                                          ("factile-memory-bench-" + std::to_string(getpid()));
    const char* other = std::getenv("FACTILE_MEMORY_PROGRAM");
    std::vector<std::string> game = {other != nullptr ? other : FACTILE_PROGRAM,
                                     "--autoplay",
                                     "--consent",
                                     "agree",
                                     "--size",
                                     size,
                                     "--data-dir",
                                     (scratch / "data").string(),
                                     "--screenshot",
                                     (scratch / "last.png").string()};
    if (state.range(2) > 0) {
        game.insert(game.end(), {"--autoplay-packs", std::to_string(state.range(2))});
    }
    std::vector<double> peaks, seconds, frames;
    for (auto _ : state) {
        std::filesystem::remove_all(scratch);
        std::filesystem::create_directories(scratch);
        std::string error;
        const std::optional<ChildRun> run = RunChild(game, error);
        const std::string marker = "autoplay finished";
        const std::size_t finished = run ? run->printed.find(marker) : std::string::npos;
        if (finished == std::string::npos) {
            state.SkipWithError(run ? ("the autoplay did not finish: " + run->printed).c_str()
                                    : error.c_str());
            break;
        }
        state.SetIterationTime(run->wallSeconds);
        peaks.push_back(run->peakMiB);
        seconds.push_back(run->wallSeconds);
        // "... finished every pack after N frames, ..."
        const std::size_t after = run->printed.find("after ", finished);
        frames.push_back(after == std::string::npos
                             ? 0.0
                             : std::strtod(run->printed.c_str() + after + 6, nullptr));
    }
    std::filesystem::remove_all(scratch);
    state.counters["peak_MiB"] = Median(peaks);
    state.counters["frames"] = Median(frames);
    state.counters["wall_s"] = Median(seconds);
}
// One pack at the phone sizes of the goals (40 MiB at 540 x 960, 48 MiB at 1080 x 1920).
BENCHMARK(BM_AutoplayPeakMemory)
    ->ArgNames({"width", "height", "packs"})
    ->Args({540, 960, 1})
    ->Args({1080, 1920, 1})
    ->Iterations(3)
    ->UseManualTime()
    ->Unit(benchmark::kSecond);
// Every pack, once: whether memory keeps growing over a long game (several minutes).
BENCHMARK(BM_AutoplayPeakMemory)
    ->ArgNames({"width", "height", "packs"})
    ->Args({540, 960, 0})
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kSecond);

}  // namespace
