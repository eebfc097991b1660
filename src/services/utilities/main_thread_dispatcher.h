#pragma once

#include <functional>
#include <mutex>
#include <queue>
#include <string_view>

#include "engine/routine/routine.h"
#include "services/utilities/singleton.h"

namespace Vantrel::Utilities {

// Runs work on the main thread that other threads hand over. Any thread may enqueue; once
// per frame the dispatcher takes out and runs every queued action, in order, under the
// queue's lock, until the queue is empty.
class MainThreadDispatcher : public Singleton<MainThreadDispatcher> {
public:
    static constexpr std::string_view TypeName = "Vantrel.Utilities.MainThreadDispatcher";

    // Does nothing; reaching it through Instance() creates the dispatcher on the main thread.
    void Warmup() {}
    // Queues a routine, started on the dispatcher's node when the queue is drained.
    void Enqueue(Engine::Routine routine);
    // Queues an action; it runs inside a routine that then waits one frame.
    void Enqueue(std::function<void()> action);

    std::size_t QueuedCount() const;

protected:
    void Update(float deltaSeconds) override;

private:
    // Re-entrant so an action may enqueue more work while the queue is drained.
    mutable std::recursive_mutex _queueLock;
    std::queue<std::function<void()>> _executionQueue;  // owned actions
};

}  // namespace Vantrel::Utilities
