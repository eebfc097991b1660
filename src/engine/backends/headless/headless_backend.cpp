#include "engine/backends/headless/headless_backend.h"

#include <utility>

namespace Engine {

std::vector<InputEvent> HeadlessBackend::PollEvents() {
    return std::exchange(_pending, {});
}

}  // namespace Engine
