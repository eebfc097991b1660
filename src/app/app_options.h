#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "game/model/pack.h"
#include "game/support/privacy.h"

namespace app {

// The command line of the game.
struct AppOptions {
    // A tap the program plays itself, for screenshots of screens behind a tap.
    struct Tap {
        float x = 0.0f;           // canvas units, from the left
        float y = 0.0f;           // canvas units, from the bottom
        std::uint64_t frame = 0;  // pressed on this frame, released on the next
    };

    std::string scene;                    // --scene <Name>; empty: the game's first scene
    std::uint64_t frames = 0;             // --frames N: stop after N frames (0: run on)
    std::filesystem::path screenshot;     // --screenshot out.png: offscreen, no display
    std::filesystem::path dataDirectory;  // --data-dir <dir>
    std::string language;                 // --language <English name>, e.g. French
    // --consent agree|refuse: both consents stored before the first scene, as on a data
    // folder where the gate was answered before (screenshots, benchmarks)
    std::optional<zib::appendix::Privacy::Consent> consent;
    std::vector<Tap> taps;  // --tap X,Y@F, in frame order
    // --levels-left N: once the catalogue is read, every pack is stored as finished but the
    // last, which keeps its last N word levels and the bonus levels after them to play, as on
    // the data folder of a long game
    int levelsLeft = 0;
    // --seed N: the shuffles of the run are the same on every run with the same seed
    std::optional<std::uint64_t> seed;
    // --tour <dir>: offscreen, the autoplay visits every panel and writes a screenshot of each
    // screen of the tour into the folder as it reaches it
    std::filesystem::path tourDirectory;
    std::string pack;  // --pack <id>: the WordLevel scene's pack
    int width = 540;   // --size WxH: the window or screenshot, in pixels
    int height = 960;
    bool help = false;
    // --print-first-frame-time: writes "first-frame-ns <steady clock>" to stdout once the
    // first frame is shown, for the start-up benchmark.
    bool printFirstFrameTime = false;
    // --print-home-time: writes "home-ns <steady clock>" once the home screen has been drawn
    // for the first time (it takes taps from the next frame on), for the start-up benchmark.
    bool printHomeTime = false;
    // --autoplay: the game plays every pack itself through its screens, then quits.
    bool autoplay = false;
    std::uint64_t shotEvery = 0;  // --shot-every N: with --autoplay, a screenshot every N frames
    // --print-saves: prints a line of what is stored whenever it changes (the crash check).
    bool printSaves = false;

    // Reads the arguments after the program name. Returns nothing and sets `error` to a
    // sentence naming the bad argument when they do not parse.
    static std::optional<AppOptions> Parse(const std::vector<std::string>& arguments,
                                           std::string& error);
    static const char* Usage();
};

// Hands the options that reach below the scenes (the data folder, the language, consents
// stored as on an earlier run) to the layers that read them. Call it before the first scene.
void ApplyStartOverrides(const AppOptions& options);

// What --levels-left stores, once the catalogue's packs are known.
void StoreLevelsLeft(const std::vector<zib::models::Pack>& packs, int levelsLeft);

}  // namespace app
