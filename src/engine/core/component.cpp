#include "engine/core/component.h"

#include "engine/core/node.h"

namespace Engine {

RectTransform& Component::Transform() const {
    return _node->Transform();
}

EngineLoop& Component::Loop() const {
    return _node->Loop();
}

bool Component::IsActiveAndEnabled() const {
    return _enabled && !_destroyed && _node->IsActiveInHierarchy();
}

void Component::SetEnabled(bool enabled) {
    if (enabled == _enabled) {
        return;
    }
    _enabled = enabled;
    if (!_node->IsActiveInHierarchy()) {
        return;
    }
    if (enabled) {
        RunEnable();
    } else {
        RunDisable();
    }
}

void Component::RunAwake() {
    if (_awoken || _destroyed) {
        return;
    }
    _awoken = true;
    Awake();
}

void Component::RunEnable() {
    if (!_enabled || _enableDelivered || _destroyed) {
        return;
    }
    _enableDelivered = true;
    OnEnable();
}

void Component::RunDisable() {
    if (!_enableDelivered) {
        return;
    }
    _enableDelivered = false;
    OnDisable();
}

void Component::RunStart() {
    if (_started || !_enableDelivered) {
        return;
    }
    _started = true;
    Start();
}

void Component::RunUpdate(float deltaSeconds) {
    if (_started && _enableDelivered) {
        Update(deltaSeconds);
    }
}

void Component::RunDestroy() {
    if (_destroyed) {
        return;
    }
    _destroyed = true;
    // A component whose node was never active never woke, and gets no OnDestroy either.
    if (_awoken) {
        OnDestroy();
    }
}

}  // namespace Engine
