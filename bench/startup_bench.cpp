#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "child_process.h"
#include "engine/text/default_font.h"

namespace {

struct ProcessRun {
    double milliseconds = 0;  // from just before the exec to the first frame shown
    double peakMiB = 0;       // peak resident memory of the whole run
};

// Runs a program that prints `marker` and a steady clock ("first-frame-ns <ns>") and times it
// from the spawn to that clock.
std::optional<ProcessRun> RunToFirstFrame(const std::vector<std::string>& arguments,
                                          std::string& error,
                                          const std::string& marker = "first-frame-ns ") {
    const std::optional<ChildRun> run = RunChild(arguments, error);
    if (!run) {
        return std::nullopt;
    }
    const std::size_t at = run->printed.find(marker);
    if (at == std::string::npos) {
        error = arguments[0] + " printed no first-frame time: " + run->printed;
        return std::nullopt;
    }
    const long long shown = std::stoll(run->printed.substr(at + marker.size()));
    const long long began =
        std::chrono::duration_cast<std::chrono::nanoseconds>(run->started.time_since_epoch())
            .count();
    return ProcessRun{static_cast<double>(shown - began) * 1e-6, run->peakMiB};
}

// Runs `game` (to its `marker` line) and the bare SDL2 + SDL_ttf program in turns, each
// iteration timed by the game's run, and reports both medians and their ratio.
void CompareWithBare(benchmark::State& state, const std::vector<std::string>& game,
                     const std::string& marker) {
    const std::vector<std::string> bare = {
        BARE_PROGRAM, Engine::DefaultFontMetrics().FaceFile(false).string(),
        std::to_string(state.range(0)), std::to_string(state.range(1))};
    std::vector<double> gameMs, bareMs, gameMiB, bareMiB, ratios;
    bool gameFirst = true;
    for (auto _ : state) {
        std::string error;
        std::optional<ProcessRun> g;
        std::optional<ProcessRun> b;
        // Alternating which goes first keeps a warm cache from favouring one of them.
        if (gameFirst) {
            g = RunToFirstFrame(game, error, marker);
            b = g ? RunToFirstFrame(bare, error) : std::nullopt;
        } else {
            b = RunToFirstFrame(bare, error);
            g = b ? RunToFirstFrame(game, error, marker) : std::nullopt;
        }
        gameFirst = !gameFirst;
        if (!g || !b) {
            state.SkipWithError(error.c_str());
            break;
        }
        state.SetIterationTime(g->milliseconds * 1e-3);
        gameMs.push_back(g->milliseconds);
        bareMs.push_back(b->milliseconds);
        gameMiB.push_back(g->peakMiB);
        bareMiB.push_back(b->peakMiB);
        ratios.push_back(g->milliseconds / b->milliseconds);
    }
    state.counters["game_ms"] = Median(gameMs);
    state.counters["bare_ms"] = Median(bareMs);
    state.counters["ratio"] = Median(ratios);
    state.counters["game_peak_MiB"] = Median(gameMiB);
    state.counters["bare_peak_MiB"] = Median(bareMiB);
}

// The game's start-up as a whole process, from exec to its first frame drawn offscreen (the
// screenshot it then writes is not counted), against the bare SDL2 + SDL_ttf program drawing
// one line, run in turns in the same benchmark so both see the same machine.
void BM_StartupToFirstFrame(benchmark::State& state) {
    const std::string size = std::to_string(state.range(0)) + "x" + std::to_string(state.range(1));
    const std::filesystem::path scratch = std::filesystem::temp_directory_path() /
                                          ("factile-startup-bench-" + std::to_string(getpid()));
    std::filesystem::create_directories(scratch);
    // FACTILE_STARTUP_PROGRAM measures another build of the game against the same floor.
    const char* other = std::getenv("FACTILE_STARTUP_PROGRAM");
    const std::vector<std::string> game = {other != nullptr ? other : FACTILE_PROGRAM,
                                           "--scene",
                                           "Showcase",
                                           "--frames",
                                           "1",
                                           "--size",
                                           size,
                                           "--data-dir",
                                           (scratch / "data").string(),
                                           "--screenshot",
                                           (scratch / "first.png").string(),
                                           "--print-first-frame-time"};
    CompareWithBare(state, game, "first-frame-ns ");
    std::filesystem::remove_all(scratch);
}
BENCHMARK(BM_StartupToFirstFrame)
    ->Args({540, 960})
    ->Args({1080, 1920})
    ->Iterations(15)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// The returning player's start-up to the home screen: consents stored, from exec to the first
// drawn frame of "Home" (it takes taps from the next frame), beside the same bare program.
void BM_StartupToHome(benchmark::State& state) {
    const std::string size = std::to_string(state.range(0)) + "x" + std::to_string(state.range(1));
    const std::filesystem::path scratch =
        std::filesystem::temp_directory_path() / ("factile-home-bench-" + std::to_string(getpid()));
    std::filesystem::create_directories(scratch);
    const char* other = std::getenv("FACTILE_STARTUP_PROGRAM");
    const std::vector<std::string> game = {other != nullptr ? other : FACTILE_PROGRAM,
                                           "--consent",
                                           "agree",
                                           "--frames",
                                           "20",
                                           "--size",
                                           size,
                                           "--data-dir",
                                           (scratch / "data").string(),
                                           "--screenshot",
                                           (scratch / "home.png").string(),
                                           "--print-home-time"};
    CompareWithBare(state, game, "home-ns ");
    std::filesystem::remove_all(scratch);
}
BENCHMARK(BM_StartupToHome)
    ->Args({540, 960})
    ->Iterations(15)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
