#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/assets/picture_cache.h"
#include "engine/backends/offscreen/offscreen_backend.h"
#include "engine/core/engine_loop.h"
#include "engine/draw/draw_pass.h"
#include "engine/particles/particle_system.h"
#include "engine/text/default_font.h"
#include "engine/text/glyph_atlas.h"
#include "frame_times.h"
#include "game/model/game_engine.h"
#include "game/scenes/word_level/word_level_scene.h"
#include "game/screens/behaviours/confetti_animator.h"
#include "game/screens/coins/coin_animator.h"
#include "game/screens/word/letter_tile_controller.h"
#include "game/screens/word/letters_container_controller.h"
#include "game/screens/word/word_game_controller.h"
#include "game/support/constants.h"
#include "library/storage/pref_storage.h"
#include "platform/paths/data_directory.h"
#include "platform/prefs/preference_store.h"
#include "platform/text/unicode.h"

// The heaviest frame of a word level: the 18 tiles of the catalogue's longest answer pulsing
// with their sparks, the confetti and the coin burst, all at once. The effects are started
// again every 1.5 s, so every timed frame has them.
namespace {

using Corvix::Storage::PrefStorage;
using zib::appendix::Constants;
using zib::models::GameEngine;
using zib::models::Letter;

std::u32string SlotsOf(const std::string& answer) {
    std::u32string slots;
    for (const char32_t c : Platform::Unicode::Decode(answer)) {
        if (!Letter::IsSpecialCharacter(c)) {
            slots += c;
        }
    }
    return slots;
}

// The word level with the catalogue's longest answer, in a throwaway data folder.
class HeaviestWordFrame {
public:
    explicit HeaviestWordFrame(bool effects = true) : _effects(effects) {
        _dataDir = std::filesystem::temp_directory_path() / "factile-word-bench";
        std::filesystem::remove_all(_dataDir);
        std::filesystem::create_directories(_dataDir);
        Platform::DataDirectory::SetOverride(_dataDir);
        Platform::PreferenceStore::ResetDefault();
        GameEngine& engine = GameEngine::Instance();
        engine.Setup();
        const zib::models::Pack* chosen = &engine.Packs().at(0);
        std::size_t longest = 0;
        int level = 0;
        for (const zib::models::Pack& candidate : engine.Packs()) {
            for (std::size_t i = 0; i < candidate.levels.size(); ++i) {
                for (const std::string& answer : candidate.levels[i].answers) {
                    if (SlotsOf(answer).size() > longest) {
                        longest = SlotsOf(answer).size();
                        level = static_cast<int>(i);
                        chosen = &candidate;
                    }
                }
            }
        }
        const zib::models::Pack& pack = *chosen;
        PrefStorage::SetInt(Constants::GAMES_COUNT, 1);
        PrefStorage::SetInt(Constants::LEVEL_KEY, level, &pack);
        PrefStorage::SetInt(Constants::BONUS_LEVEL_KEY, level / 5, &pack);
        zib::scenes::WordLevelScene::StartLevel(pack.id);
        zib::scenes::WordLevelScene::Build(_loop.Root());
        _controller = _loop.Root().GetComponentInChildren<zib::screens::WordGameController>(true);
        while (!_controller->IsInputReady()) {
            _loop.Step();
        }
        // Put the longest answer's letters in place, as a player would.
        const std::vector<std::string>& answers = engine.GetAnswers();
        for (std::size_t word = 0; word < answers.size(); ++word) {
            if (SlotsOf(answers[word]).size() == longest) {
                engine.SetSelectedWord(static_cast<int>(word));
            }
        }
        _longest = static_cast<int>(longest);
        _loop.RunFor(0.6);
        if (!_effects) {
            return;
        }
        const std::u32string slots = SlotsOf(answers[engine.GetIndexCurrentWord()]);
        for (const char32_t c : slots) {
            for (const Letter& letter : engine.GetLetters()) {
                if (letter.IsOnKeyboard() && letter.Character() == c) {
                    engine.PlayLetter(letter);
                    break;
                }
            }
        }
        _loop.RunFor(0.3);
        Restart();
    }
    ~HeaviestWordFrame() {
        _controller->GetNode().Destroy();
        Platform::PreferenceStore::ResetDefault();
        Platform::DataDirectory::SetOverride({});
        std::filesystem::remove_all(_dataDir);
    }

    // Every pulse, the confetti and the coin burst start again.
    void Restart() {
        const zib::screens::WordGameController::Views& views = _controller->GetViews();
        int i = 0;
        for (zib::screens::LetterTileController* tile : views.lettersContainer->Tiles()) {
            if (!tile->GetLetter().IsOnKeyboard()) {
                tile->ValidState(static_cast<float>(i++) * 0.075f, nullptr);
            }
        }
        views.confettiAnimator->Send();
        views.coinAnimator->Explode({980.0f, 1810.0f, 0.0f}, 25, nullptr);
        _framesSinceRestart = 0;
    }
    void Step() {
        if (_effects && ++_framesSinceRestart >= 90) {
            Restart();
        }
        _loop.Step();
    }
    Engine::EngineLoop& Loop() { return _loop; }
    int Longest() const { return _longest; }
    int Particles() const {
        const auto& views = _controller->GetViews();
        return views.confettiAnimator->confetti->ParticleCount() +
               views.coinAnimator->coins->ParticleCount();
    }

private:
    std::filesystem::path _dataDir;
    Engine::EngineLoop _loop;
    zib::screens::WordGameController* _controller = nullptr;
    int _framesSinceRestart = 0;
    int _longest = 0;
    bool _effects;
};

void BM_WordLevelHeaviestFrameUpdate(benchmark::State& state) {
    HeaviestWordFrame frame;
    FrameTimes updates;
    int particles = 0;
    for (auto _ : state) {
        const auto start = FrameTimes::Clock::now();
        frame.Step();
        updates.Add(FrameTimes::Clock::now() - start);
        particles = std::max(particles, frame.Particles());
    }
    updates.Report(state);
    state.counters["answer_letters"] = frame.Longest();
    state.counters["max_particles"] = particles;
}
BENCHMARK(BM_WordLevelHeaviestFrameUpdate)->Iterations(900)->Unit(benchmark::kMicrosecond);

// Drawing offscreen at the size given; with state.range(0) 0 the same level at rest
// (keyboard up, nothing moving), to tell the effects' share from the screen's own.
void DrawHeaviestWordFrames(benchmark::State& state, int width, int height) {
    HeaviestWordFrame frame(state.range(0) != 0);
    Engine::OffscreenBackend backend(width, height);
    Engine::GlyphAtlas glyphs(backend.GetRenderer(), Engine::DefaultFontMetrics());
    Engine::PictureCache pictures(backend.GetRenderer());
    Engine::DrawPass pass(backend.GetRenderer(), &glyphs, &pictures);
    // One pulse's frames fill the glyph atlas and the picture cache first.
    for (int i = 0; i < 90; ++i) {
        frame.Step();
        pass.Draw(frame.Loop().Root());
    }
    FrameTimes draws;
    int items = 0;
    for (auto _ : state) {
        frame.Step();
        const auto start = FrameTimes::Clock::now();
        pass.Draw(frame.Loop().Root());
        draws.Add(FrameTimes::Clock::now() - start);
        state.SetIterationTime(draws.LastSeconds());
        items = std::max(items, pass.LastItemCount());
    }
    draws.Report(state);
    state.counters["max_items"] = items;
}

void BM_WordLevelFrameDraw540(benchmark::State& state) {
    DrawHeaviestWordFrames(state, 540, 960);
}
// The phone's real resolution.
void BM_WordLevelFrameDraw1080(benchmark::State& state) {
    DrawHeaviestWordFrames(state, 1080, 1920);
}
BENCHMARK(BM_WordLevelFrameDraw540)
    ->ArgName("effects")
    ->Arg(1)
    ->Arg(0)
    ->Iterations(900)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

BENCHMARK(BM_WordLevelFrameDraw1080)
    ->ArgName("effects")
    ->Arg(1)
    ->Iterations(900)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
