#pragma once

#include <string>

#include "engine/core/event.h"

namespace Engine {

// A scene load in the background. Progress climbs to 0.9 while the scene loads and stays
// there until activation is allowed; the next frame the scene replaces the old one, progress
// becomes 1 and Completed is raised.
class AsyncOperation {
public:
    explicit AsyncOperation(std::string sceneName, bool allowActivation)
        : _sceneName(std::move(sceneName)), _allowActivation(allowActivation) {}

    const std::string& SceneName() const { return _sceneName; }
    float Progress() const { return _progress; }  // 0 to 1
    bool IsDone() const { return _done; }
    bool AllowSceneActivation() const { return _allowActivation; }
    void SetAllowSceneActivation(bool allow) { _allowActivation = allow; }

    Event<void()> Completed;

private:
    friend class SceneManager;

    std::string _sceneName;
    float _progress = 0.0f;
    int _framesLoaded = 0;
    bool _allowActivation;
    bool _done = false;
};

}  // namespace Engine
