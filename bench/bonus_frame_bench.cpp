#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/assets/picture_cache.h"
#include "engine/backends/offscreen/offscreen_backend.h"
#include "engine/core/engine_loop.h"
#include "engine/core/node.h"
#include "engine/draw/draw_pass.h"
#include "engine/input/input.h"
#include "engine/scene/scene_manager.h"
#include "engine/text/default_font.h"
#include "engine/text/glyph_atlas.h"
#include "frame_times.h"
#include "game/model/game_engine.h"
#include "game/scenes/bonus_level/bonus_level_scene.h"
#include "game/scenes/game_scenes.h"
#include "game/screens/digit/clockable.h"
#include "game/support/constants.h"
#include "library/storage/pref_storage.h"
#include "platform/paths/data_directory.h"
#include "platform/prefs/preference_store.h"
#include "services/utilities/main_thread_dispatcher.h"

namespace {

using namespace Engine;

// A data folder of its own for the run, so that the bonus scene's progress and outbox never
// land in a player's folder; removed at the end.
class ScratchDataDirectory {
public:
    ScratchDataDirectory() {
        char pattern[] = "/tmp/factile-bench-XXXXXX";
        _path = ::mkdtemp(pattern);
        Platform::DataDirectory::SetOverride(_path);
        Platform::PreferenceStore::ResetDefault();
    }
    ~ScratchDataDirectory() {
        Platform::PreferenceStore::ResetDefault();
        Platform::DataDirectory::SetOverride({});
        std::filesystem::remove_all(_path);
    }

private:
    std::filesystem::path _path;
};

void Tap(EngineLoop& loop, const char* name) {
    Node* node = loop.Root().FindInDescendants(name);
    const auto corners = node->Transform().GetWorldCorners();
    const Vec2 at{(corners[0].x + corners[2].x) * 0.5f, (corners[0].y + corners[2].y) * 0.5f};
    Input& input = loop.Service<Input>();
    input.Push(InputEvent::PointerDown(at));
    loop.Step();
    input.Push(InputEvent::PointerUp(at));
    loop.Step();
}

// The bonus level's busiest frames: the number found, confetti raining and the coin burst
// flying to the counter while the end panel slides up. The clock stands still once the
// number is found; it is set turning here so that its needles' tweens are counted too, as
// the worst frame could hold them. Each iteration is one frame: the update and the offscreen
// draw are timed apart.
void BM_BonusBusiestFrames(benchmark::State& state) {
    const ScratchDataDirectory scratch;
    // Each size runs on a loop of its own, and the scene starts the services on it.
    Vantrel::Utilities::MainThreadDispatcher::ResetForTesting();
    EngineLoop loop;
    SceneManager& scenes = loop.Service<SceneManager>();
    zib::scenes::BonusLevelScene::SetPack("pack_animals");
    zib::scenes::GameScenes::Register(scenes);
    OffscreenBackend backend(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    GlyphAtlas glyphs(backend.GetRenderer(), DefaultFontMetrics());
    PictureCache pictures(backend.GetRenderer());
    DrawPass pass(backend.GetRenderer(), &glyphs, &pictures);
    Corvix::Storage::PrefStorage::SetInt(zib::appendix::Constants::GAMES_COUNT, 1);
    scenes.Load("BonusLevel");
    loop.RunFor(4.5);
    for (const char digit : std::to_string(zib::models::GameEngine::Instance().GetIntAnswer())) {
        Tap(loop, ("Key " + std::string(1, digit)).c_str());
    }
    Tap(loop, "Validate button");
    // The pop, the 0.25 s wait and the confetti, then the coins burst with the panel.
    loop.RunFor(1.1);
    loop.Root()
        .FindInDescendants("Time bar")
        ->GetComponent<zib::screens::Clockable>()
        ->ToggleClock(true);
    // The same frame drawn a few times over, without stepping, fills the glyph atlas, lets
    // the picture cache make its pictures at their exact sizes (once a size has held for some
    // frames) and the renderer work out the large pictures' runs, all of which a player's
    // session has done long before this moment.
    for (int i = 0; i < 5; ++i) {
        pass.Draw(loop.Root());
    }

    TimeSteppedFrames(state, loop, pass);
}

// 1.5 s of frames: the coins land about a second after the burst.
BENCHMARK(BM_BonusBusiestFrames)
    ->Args({540, 960})
    ->Args({1080, 1920})
    ->Iterations(90)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
