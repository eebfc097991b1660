#include "engine/routine/routine.h"

namespace Engine {

void Routine::DestroyChain(Handle handle) {
    while (handle) {
        Handle child = std::exchange(handle.promise().child, {});
        handle.destroy();
        handle = child;
    }
}

}  // namespace Engine
