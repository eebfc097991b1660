#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/engine_loop.h"
#include "engine/routine/routine.h"

namespace Engine {

// The loop's running routines and timers. A routine starts at once and runs until its first
// wait; waits end in the routine phase (a frame, seconds, a condition) or the end-of-frame
// phase. A wait of t seconds begun on frame k ends on the first frame whose time is at least
// t later. Routines and timers stop, without running further, when their node becomes
// inactive or is destroyed.
class Routines : public LoopService {
public:
    explicit Routines(EngineLoop& loop);
    ~Routines() override;

    static Routines& Current();

    // Runs `routine` on `owner` until its first wait; returns its id (0 when it already ended).
    // The owner must be active: a routine on a hidden node would never be resumed.
    int Start(Node& owner, Routine routine);
    bool Stop(int id);
    std::size_t StopAllOf(const Node& owner);
    void StopAll();
    bool IsRunning(int id) const;
    std::size_t RunningCount() const;

    // Calls `action` once, `delay` seconds from now; returns the timer's id.
    int After(Node& owner, double delay, std::function<void()> action);
    // Calls `action` after `firstDelay`, then every `interval` seconds until cancelled.
    int Every(Node& owner, double firstDelay, double interval, std::function<void()> action);
    // Changes the wait before the following ticks of a repeating timer (the one already
    // planned included, counted from the last tick).
    void SetInterval(int timerId, double interval);
    bool CancelTimer(int timerId);
    bool IsTimerRunning(int timerId) const;

    // The two phases the loop raises.
    void RunFramePhase();
    void RunEndOfFramePhase();

private:
    struct Entry {
        int id;
        Node* owner;             // not owned
        Routine::Handle handle;  // owned
        std::uint64_t suspendFrame;
        double resumeAt;  // seconds, for a Seconds wait of the innermost routine
        std::uint64_t endOfFrameTicket;
        bool stopped = false;
        bool running = false;
    };
    struct Timer {
        int id;
        Node* owner;      // not owned
        double lastTick;  // seconds
        double wait;      // seconds until the next tick, from lastTick
        double interval;  // seconds; below 0 for a one-shot timer
        std::uint64_t createdFrame;
        std::function<void()> action;
        bool cancelled = false;
    };

    bool IsReady(const Entry& entry, bool endOfFramePhase) const;
    void Drive(Entry& entry);
    void NoteWait(Entry& entry, const Routine::promise_type& waiting);
    void RunTimers();
    // Frees stopped routines and spent timers, unless a phase is walking the lists.
    void Sweep();

    EngineLoop& _loop;
    // Held by pointer: a routine or timer may start others while the list is walked.
    std::vector<std::unique_ptr<Entry>> _entries;
    std::vector<std::unique_ptr<Timer>> _timers;
    bool _inPhase = false;
    int _nextId = 1;
    std::uint64_t _endOfFrameSerial = 0;
    Connection _framePhase;
    Connection _endOfFramePhase;
    Connection _deactivated;
    Connection _destroyed;
};

}  // namespace Engine
