#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/app_options.h"
#include "engine/assets/picture_cache.h"
#include "engine/assets/picture_disk_cache.h"
#include "engine/assets/sdl_image.h"
#include "engine/backends/frame_runner.h"
#include "engine/backends/offscreen/offscreen_backend.h"
#include "engine/backends/sdl/sdl_window_backend.h"
#include "engine/core/engine_loop.h"
#include "engine/device/application_lifecycle.h"
#include "engine/draw/draw_pass.h"
#include "engine/input/input.h"
#include "engine/scene/scene_manager.h"
#include "engine/text/default_font.h"
#include "engine/text/glyph_atlas.h"
#include "game/model/game_engine.h"
#include "game/scenes/autoplay/autoplayer.h"
#include "game/scenes/autoplay/save_report.h"
#include "game/scenes/autoplay/screen_tour.h"
#include "game/scenes/bonus_level/bonus_level_scene.h"
#include "game/scenes/game_scenes.h"
#include "game/scenes/word_level/word_level_scene.h"
#include "game/support/ad_callback_pump.h"
#include "platform/assets/asset_store.h"
#include "platform/background/background_task.h"
#include "platform/log.h"
#include "platform/memory/allocator_policy.h"
#include "platform/paths/data_directory.h"

namespace {

// How long --print-home-time waits without --frames: 10 seconds of frames at 60 a second.
constexpr std::uint64_t HomeWaitFrames = 600;

int Run(const app::AppOptions& options) {
    app::ApplyStartOverrides(options);
    Platform::AssetStore::PreloadEmojiTable();
    const std::string sceneName =
        options.scene.empty() ? zib::scenes::GameScenes::FirstScene : options.scene;

    Engine::EngineLoop loop;
    Engine::SceneManager& scenes = loop.Service<Engine::SceneManager>();
    zib::scenes::GameScenes::Register(scenes);
    zib::scenes::WordLevelScene::SetPack(options.pack);
    zib::scenes::BonusLevelScene::SetPack(options.pack);
    if (!scenes.IsRegistered(sceneName)) {
        std::fprintf(stderr, "factile: no scene named \"%s\"; the scenes are: %s\n",
                     sceneName.c_str(), zib::scenes::GameScenes::Names(scenes).c_str());
        return 2;
    }

    const bool touring = !options.tourDirectory.empty();
    const bool offscreen = !options.screenshot.empty() || touring;
    if (SDL_Init(SDL_INIT_EVENTS) != 0) {
        std::fprintf(stderr, "factile: SDL could not start: %s\n", SDL_GetError());
        return 1;
    }
    std::unique_ptr<Engine::Backend> backend;
    if (offscreen) {
        backend = std::make_unique<Engine::OffscreenBackend>(options.width, options.height);
    } else {
        backend =
            std::make_unique<Engine::SdlWindowBackend>("Factile", options.width, options.height);
    }
    int status = 0;
    std::vector<std::string_view> toured;  // the tour's screens written, in the order reached
    {
        Engine::Renderer& renderer = backend->GetRenderer();
        Engine::GlyphAtlas glyphs(renderer, Engine::DefaultFontMetrics());
        // A returning player's first frames copy the scenery kept from the last run instead
        // of rasterizing it again.
        std::optional<Engine::PictureDiskCache> keptPictures;
        try {
            keptPictures.emplace(Platform::DataDirectory::Path() / "cache" / "pictures");
        } catch (const std::exception& error) {
            Platform::Log::Warning(std::string("Pictures are not kept between runs: ") +
                                   error.what());
        }
        // With no picture kept (a first run) the first frame rasterizes its pictures: the
        // rasterizer's library is opened beside the rest of the start-up.
        Platform::BackgroundTask openingRasterizer;
        if (!keptPictures || keptPictures->IsEmpty()) {
            openingRasterizer = Platform::BackgroundTask::Start([] { Engine::SdlImage::Open(); });
        }
        Engine::PictureCache pictures(renderer);
        if (keptPictures) {
            pictures.UseDiskCache(&*keptPictures);
        }
        Engine::DrawPass pass(renderer, &glyphs, &pictures);
        const Engine::Connection drawing = pass.AttachTo(loop);
        const Engine::Connection adCallbacks = zib::appendix::AdCallbackPump::AttachTo(loop);
        // The catalogue is read during the start scene: the stored levels follow it.
        bool levelsLeftStored = options.levelsLeft == 0;
        const Engine::Connection levelsLeft =
            loop.CallbackPhase.Connect([&options, &levelsLeftStored] {
                const auto& packs = zib::models::GameEngine::Instance().Packs();
                if (!levelsLeftStored && !packs.empty()) {
                    app::StoreLevelsLeft(packs, options.levelsLeft);
                    levelsLeftStored = true;
                }
            });

        scenes.Load(sceneName);
        Engine::FrameRunner runner(*backend, loop);
        if (options.autoplay || touring) {
            zib::controllers::scenes::Autoplayer& player =
                zib::controllers::scenes::Autoplayer::Attach(scenes.SurvivorsRoot());
            player.packLimit = options.autoplayPacks;
            if (touring) {
                std::error_code created;
                std::filesystem::create_directories(options.tourDirectory, created);
                player.visitEveryPanel = true;
                player.onMoment = [&](std::string_view moment) {
                    using zib::controllers::scenes::ScreenTour;
                    const std::string name = ScreenTour::FileName(moment);
                    if (name.empty()) {
                        std::fprintf(stderr, "factile: the tour has no screen named \"%.*s\"\n",
                                     static_cast<int>(moment.size()), moment.data());
                        return;
                    }
                    auto& surface = static_cast<Engine::OffscreenBackend&>(*backend);
                    if (surface.SaveScreenshot(options.tourDirectory / name)) {
                        toured.push_back(*std::find(ScreenTour::Screens().begin(),
                                                    ScreenTour::Screens().end(), moment));
                    }
                    // Nothing comes after the message of a catalogue that cannot be read.
                    if (moment == ScreenTour::BrokenCatalogue) {
                        loop.Service<Engine::ApplicationLifecycle>().Quit();
                    }
                };
            }
            player.onFinished = [&loop, &player] {
                std::printf("factile: autoplay finished %s after %llu frames, %llu taps\n",
                            player.packLimit == 0 ? "every pack" : "its packs",
                            static_cast<unsigned long long>(loop.FrameCount()),
                            static_cast<unsigned long long>(player.Taps()));
                loop.Service<Engine::ApplicationLifecycle>().Quit();
            };
            if (options.printSaves) {
                // Read back after every frame: what a line shows was stored before it was
                // printed.
                std::string last;
                while ((options.frames == 0 || loop.FrameCount() < options.frames) &&
                       runner.Step(!offscreen)) {
                    const std::string line = zib::controllers::scenes::SaveReport::Line(scenes);
                    if (line != last) {
                        std::printf("%s\n", line.c_str());
                        std::fflush(stdout);
                        last = line;
                    }
                }
            } else if (offscreen && options.shotEvery != 0) {
                auto& surface = static_cast<Engine::OffscreenBackend&>(*backend);
                const std::filesystem::path stem =
                    options.screenshot.parent_path() / options.screenshot.stem();
                while ((options.frames == 0 || loop.FrameCount() < options.frames) &&
                       runner.Step(false)) {
                    if (loop.FrameCount() % options.shotEvery == 0) {
                        surface.SaveScreenshot(stem.string() + "-" +
                                               std::to_string(loop.FrameCount()) + ".png");
                    }
                }
            }
        }
        if (options.printFirstFrameTime) {
            runner.Run(1, !offscreen);
            const auto now = std::chrono::steady_clock::now().time_since_epoch();
            std::printf("first-frame-ns %lld\n",
                        static_cast<long long>(
                            std::chrono::duration_cast<std::chrono::nanoseconds>(now).count()));
            std::fflush(stdout);
        }
        if (options.printHomeTime) {
            // The frame that activates the home scene also draws it; it takes taps from the
            // next frame on. A run that never gets there (the consent gate of a first run waits
            // for the player) gives up instead of spinning for ever.
            const std::uint64_t limit = options.frames != 0 ? options.frames : HomeWaitFrames;
            bool running = true;
            while (scenes.ActiveSceneName() != "Home" && loop.FrameCount() < limit &&
                   (running = runner.Step(!offscreen))) {
            }
            if (scenes.ActiveSceneName() != "Home") {
                if (running) {
                    std::fprintf(stderr,
                                 "factile: the home screen did not come within %llu frames; on a "
                                 "first run the consent gate waits for the player (--consent "
                                 "agree answers it)\n",
                                 static_cast<unsigned long long>(limit));
                } else {
                    std::fprintf(stderr, "factile: the game quit before the home screen came\n");
                }
                return 1;
            }
            const auto now = std::chrono::steady_clock::now().time_since_epoch();
            std::printf("home-ns %lld\n",
                        static_cast<long long>(
                            std::chrono::duration_cast<std::chrono::nanoseconds>(now).count()));
            std::fflush(stdout);
        }
        Engine::Input& input = loop.Service<Engine::Input>();
        for (const app::AppOptions::Tap& tap : options.taps) {
            if (options.frames != 0 && tap.frame >= options.frames) {
                break;
            }
            // Run(0) would run on without end: step only when the tap lies ahead.
            if (tap.frame > loop.FrameCount()) {
                runner.Run(tap.frame - loop.FrameCount(), !offscreen);
            }
            input.Push(Engine::InputEvent::PointerDown({tap.x, tap.y}));
            runner.Run(1, !offscreen);
            input.Push(Engine::InputEvent::PointerUp({tap.x, tap.y}));
        }
        if (options.frames == 0) {
            runner.Run(0, !offscreen);
        } else if (options.frames > loop.FrameCount()) {
            runner.Run(options.frames - loop.FrameCount(), !offscreen);
        }
        if (offscreen) {
            auto& surface = static_cast<Engine::OffscreenBackend&>(*backend);
            if (options.screenshot.empty()) {
                // A tour writes its own screenshots.
            } else if (surface.SaveScreenshot(options.screenshot)) {
                std::printf("factile: wrote %s after %llu frames\n",
                            options.screenshot.string().c_str(),
                            static_cast<unsigned long long>(loop.FrameCount()));
            } else {
                status = 1;
            }
        }
    }
    backend.reset();
    SDL_Quit();
    if (touring) {
        const auto missing = zib::controllers::scenes::ScreenTour::Missing(toured);
        for (std::string_view screen : missing) {
            std::fprintf(stderr, "factile: the tour did not reach the screen \"%.*s\"\n",
                         static_cast<int>(screen.size()), screen.data());
        }
        std::printf("factile: the tour wrote %zu screens into %s\n", toured.size(),
                    options.tourDirectory.string().c_str());
        status = missing.empty() ? status : 1;
    }
    return status;
}

}  // namespace

int main(int argc, char** argv) {
    // Before any thread or picture: large blocks then go back to the system once freed.
    Platform::AllocatorPolicy::MapLargeBlocksApart();
    std::vector<std::string> arguments(argv + 1, argv + argc);
    std::string error;
    const std::optional<app::AppOptions> options = app::AppOptions::Parse(arguments, error);
    if (!options) {
        std::fprintf(stderr, "factile: %s\n%s", error.c_str(), app::AppOptions::Usage());
        return 2;
    }
    if (options->help) {
        std::fputs(app::AppOptions::Usage(), stdout);
        return 0;
    }
    try {
        return Run(*options);
    } catch (const std::exception& failure) {
        std::fprintf(stderr, "factile: %s\n", failure.what());
        return 1;
    }
}
