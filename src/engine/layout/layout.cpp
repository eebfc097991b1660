#include "engine/layout/layout.h"

#include "engine/layout/layout_group.h"

namespace Engine {

namespace {

void Rebuild(Node& node) {
    if (!node.IsActiveSelf()) {
        return;
    }
    for (std::size_t i = 0; i < node.ComponentCount(); ++i) {
        auto* group = dynamic_cast<LayoutGroup*>(&node.ComponentAt(i));
        if (group != nullptr && group->IsEnabled()) {
            group->Arrange();
        }
    }
    for (std::size_t i = 0; i < node.ChildCount(); ++i) {
        Rebuild(node.Child(i));
    }
}

}  // namespace

Layout::Layout(EngineLoop& loop) {
    _phase = loop.LayoutPhase.Connect([&loop] {
        if (loop.IsLayoutDirty()) {
            Rebuild(loop.Root());
        }
    });
}

void Layout::ForceRebuild(Node& node) {
    if (node.IsActiveInHierarchy()) {
        Rebuild(node);
    }
}

}  // namespace Engine
