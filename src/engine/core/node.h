#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/rect_transform.h"

namespace Engine {

class EngineLoop;

// A view or scene object: a name, a rectangle, components and children, all owned. Nodes are
// made by their parent (AddChild, Add<T>) or by the loop (its root), never on their own, so
// every node knows the loop that runs it.
class Node {
    struct Key {};  // only the engine may construct nodes

public:
    Node(Key, EngineLoop& loop, std::string name);
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;
    ~Node();

    const std::string& Name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }
    EngineLoop& Loop() const { return *_loop; }
    RectTransform& Transform() { return _rect; }
    const RectTransform& Transform() const { return _rect; }

    // Children, in drawing order: a later child is drawn on top of an earlier one.
    Node* Parent() const { return _parent; }
    std::size_t ChildCount() const { return _children.size(); }
    Node& Child(std::size_t index) const { return *_children.at(index); }
    Node& AddChild(std::string name);
    // A child node named `name` carrying a new T, the usual way to build views.
    template <typename T, typename... Args>
    T& Add(std::string name, Args&&... args) {
        return AddChild(std::move(name)).AddComponent<T>(std::forward<Args>(args)...);
    }

    // Moves this node under `parent`, last among its children (under its own parent already,
    // nothing changes). With keepWorldPosition the node stays where it is on screen;
    // otherwise it keeps its anchored position.
    void SetParent(Node& parent, bool keepWorldPosition = false);
    std::size_t SiblingIndex() const;
    void SetSiblingIndex(std::size_t index);
    // Draws this node over its siblings.
    void BringToFront();
    void SendToBack() { SetSiblingIndex(0); }
    bool IsDescendantOf(const Node& ancestor) const;

    // A direct child by name, or a path of names separated by '/'; null when absent. Nodes
    // waiting to be destroyed are not found.
    Node* Find(std::string_view path) const;
    // The first node of that name anywhere below, depth first, in drawing order.
    Node* FindInDescendants(std::string_view name) const;

    bool IsActiveSelf() const { return _activeSelf; }
    bool IsActiveInHierarchy() const;
    void SetActive(bool active);
    void Show() { SetActive(true); }
    void Hide() { SetActive(false); }

    // Removes the node and its subtree at the end of the frame: OnDisable then OnDestroy run,
    // children first. Until then the node still exists, so a callback running on it is safe.
    void Destroy();
    bool IsDestroyPending() const { return _destroyPending; }

    template <typename T, typename... Args>
    T& AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>,
                      "AddComponent<T> takes a Component type; use AddChild for a child node.");
        auto owned = std::make_unique<T>(std::forward<Args>(args)...);
        T& result = *owned;
        Attach(std::move(owned));
        return result;
    }
    template <typename T>
    T* GetComponent() const {
        for (const auto& component : _components) {
            if (auto* typed = dynamic_cast<T*>(component.get())) {
                return typed;
            }
        }
        return nullptr;
    }
    // This node first, then its descendants in drawing order.
    template <typename T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !IsActiveInHierarchy()) {
            return nullptr;
        }
        if (T* own = GetComponent<T>()) {
            return own;
        }
        for (const auto& child : _children) {
            if (T* found = child->GetComponentInChildren<T>(includeInactive)) {
                return found;
            }
        }
        return nullptr;
    }
    // This node first, then its ancestors.
    template <typename T>
    T* GetComponentInParent() const {
        for (const Node* at = this; at != nullptr; at = at->_parent) {
            if (T* found = at->GetComponent<T>()) {
                return found;
            }
        }
        return nullptr;
    }
    std::size_t ComponentCount() const { return _components.size(); }
    Component& ComponentAt(std::size_t index) const { return *_components.at(index); }

private:
    friend class EngineLoop;
    friend class Component;

    void Attach(std::unique_ptr<Component> component);
    std::unique_ptr<Node> Detach(Node& child);
    void MarkLayoutDirty() const;
    // Delivers Awake/OnEnable parent-first to a subtree that just became active.
    void DeliverActivation();
    // Delivers OnDisable children-first to a subtree that just stopped being active.
    void DeliverDeactivation();
    // OnDestroy children-first; used by the loop once the subtree is inactive.
    void DeliverDestroy();
    void MarkDestroyPending();

    EngineLoop* _loop;  // not owned; outlives every node
    std::string _name;
    Node* _parent = nullptr;  // not owned
    std::vector<std::unique_ptr<Node>> _children;
    std::vector<std::unique_ptr<Component>> _components;
    RectTransform _rect;
    bool _activeSelf = true;
    bool _destroyPending = false;
};

}  // namespace Engine
