#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace zib::controllers::scenes {

// The screens of the screenshot tour, in the order people look at them. Each is a moment the
// autoplayer reports while it visits every panel: the first run of a new player, from the
// consent gate to the end of the last pack, and, on its own run, a catalogue that cannot be
// read.
class ScreenTour {
public:
    // The moment of the run on a catalogue that cannot be read; that run shows nothing else.
    static constexpr std::string_view BrokenCatalogue = "broken-catalogue";

    static const std::vector<std::string_view>& Screens();
    // "NN-name.png", NN its place in Screens() counted from 01; empty for a name not there.
    static std::string FileName(std::string_view screen);
    // The screens a run that reached `screens` should also have reached, in tour order: on a
    // broken catalogue only that one, otherwise every other one.
    static std::vector<std::string_view> Missing(const std::vector<std::string_view>& screens);
};

}  // namespace zib::controllers::scenes
