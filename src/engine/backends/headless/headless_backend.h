#pragma once

#include <vector>

#include "engine/backends/backend.h"
#include "engine/backends/headless/headless_renderer.h"

namespace Engine {

// The null backend: draws nothing and takes its input from the test that drives it.
class HeadlessBackend : public Backend {
public:
    Renderer& GetRenderer() override { return _renderer; }
    HeadlessRenderer& Headless() { return _renderer; }
    std::vector<InputEvent> PollEvents() override;
    void Present() override {}

    // Queues an event for the next PollEvents.
    void Push(InputEvent event) { _pending.push_back(std::move(event)); }

private:
    HeadlessRenderer _renderer;
    std::vector<InputEvent> _pending;
};

}  // namespace Engine
