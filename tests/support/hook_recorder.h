#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/component.h"

namespace TestSupport {

// A component that writes "<tag>:<Hook>" into a shared journal for every lifecycle hook, and
// can run an extra action from any hook, so tests can check order and re-entrancy.
class HookRecorder : public Engine::Component {
public:
    HookRecorder(std::vector<std::string>& journal, std::string tag)
        : _journal(journal), _tag(std::move(tag)) {}

    std::function<void()> onAwake, onEnable, onStart, onUpdate, onDisable, onDestroy;

protected:
    void Awake() override { Record("Awake", onAwake); }
    void OnEnable() override { Record("OnEnable", onEnable); }
    void Start() override { Record("Start", onStart); }
    void Update(float) override { Record("Update", onUpdate); }
    void OnDisable() override { Record("OnDisable", onDisable); }
    void OnDestroy() override { Record("OnDestroy", onDestroy); }

private:
    void Record(const char* hook, const std::function<void()>& action) {
        _journal.push_back(_tag + ":" + hook);
        if (action) {
            action();
        }
    }

    std::vector<std::string>& _journal;
    std::string _tag;
};

}  // namespace TestSupport
