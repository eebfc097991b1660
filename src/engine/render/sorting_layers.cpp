#include "engine/render/sorting_layers.h"

#include <algorithm>
#include <set>

#include "platform/log.h"

namespace Engine {

namespace {

std::vector<std::string>& LayerNames() {
    static std::vector<std::string> names{std::string(SortingLayers::Default),
                                          std::string(SortingLayers::Effects)};
    return names;
}

std::set<std::string, std::less<>>& Reported() {
    static std::set<std::string, std::less<>> reported;
    return reported;
}

}  // namespace

void SortingLayers::Add(std::string_view name) {
    auto& names = LayerNames();
    if (std::find(names.begin(), names.end(), name) == names.end()) {
        names.emplace_back(name);
    }
}

int SortingLayers::IndexOf(std::string_view name) {
    const auto& names = LayerNames();
    const auto found = std::find(names.begin(), names.end(), name);
    if (found != names.end()) {
        return static_cast<int>(found - names.begin());
    }
    if (Reported().insert(std::string(name)).second) {
        Platform::Log::Warning("Unknown drawing layer \"" + std::string(name) +
                               "\", drawn on \"Default\"; add it with SortingLayers::Add.");
    }
    return 0;
}

const std::vector<std::string>& SortingLayers::Names() {
    return LayerNames();
}

void SortingLayers::Reset() {
    LayerNames() = {std::string(Default), std::string(Effects)};
    Reported().clear();
}

}  // namespace Engine
