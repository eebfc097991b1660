#pragma once

namespace Engine {

class Node;
class RectTransform;
class EngineLoop;

// A behaviour or a piece of view data on a node. The node owns it. Hooks run in one fixed
// order: Awake once when the node is first active, OnEnable each time it becomes active and
// enabled, Start once before its first Update, Update every frame, OnDisable when it stops
// being active or enabled, OnDestroy once when its node is destroyed.
class Component {
public:
    Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;
    virtual ~Component() = default;

    Node& GetNode() const { return *_node; }
    RectTransform& Transform() const;
    EngineLoop& Loop() const;

    bool IsEnabled() const { return _enabled; }
    void SetEnabled(bool enabled);
    // Enabled, and its node active with all its ancestors.
    bool IsActiveAndEnabled() const;

protected:
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update(float /*deltaSeconds*/) {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

private:
    friend class Node;
    friend class EngineLoop;

    void RunAwake();
    void RunEnable();
    void RunDisable();
    void RunStart();
    void RunUpdate(float deltaSeconds);
    void RunDestroy();

    Node* _node = nullptr;  // the owner; set before Awake
    bool _enabled = true;
    bool _awoken = false;
    bool _started = false;
    bool _enableDelivered = false;  // OnEnable ran and OnDisable has not yet
    bool _destroyed = false;
};

}  // namespace Engine
