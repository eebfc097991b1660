#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"

namespace Engine {

// The named drawing layers, drawn in the order they are listed: everything on "Default"
// first, then "Effects" above it, and so on. Within a layer, higher orders are drawn later and
// equal orders keep the tree's order.
class SortingLayers {
public:
    static constexpr std::string_view Default = "Default";
    static constexpr std::string_view Effects = "Effects";

    // Appends a layer above the others; adding a known name does nothing.
    static void Add(std::string_view name);
    // The layer's place in the drawing order; an unknown name is reported once as a warning
    // and drawn on "Default".
    static int IndexOf(std::string_view name);
    static const std::vector<std::string>& Names();
    // Back to "Default" and "Effects" only (for tests).
    static void Reset();
};

// Puts a node and its subtree on a drawing layer (a panel drawn above particle effects).
// A SortingLayer further down the tree overrides this one for its own subtree.
class SortingLayer : public Component {
public:
    SortingLayer() = default;
    explicit SortingLayer(std::string name, int order = 0)
        : _name(std::move(name)), _order(order) {}

    const std::string& Name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }
    int Order() const { return _order; }
    void SetOrder(int order) { _order = order; }

private:
    std::string _name{SortingLayers::Default};
    int _order = 0;
};

}  // namespace Engine
