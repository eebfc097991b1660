#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace Platform {

// Ends a subscription when disconnected or destroyed. Movable, not copyable, so each
// subscription has exactly one owner; an owner that outlives the event is harmless.
class Connection {
public:
    Connection() = default;
    Connection(std::weak_ptr<void> state, std::function<void()> disconnect)
        : _state(std::move(state)), _disconnect(std::move(disconnect)) {}
    Connection(Connection&& other) noexcept { *this = std::move(other); }
    Connection& operator=(Connection&& other) noexcept {
        if (this != &other) {
            Disconnect();
            _state = std::move(other._state);
            _disconnect = std::exchange(other._disconnect, nullptr);
        }
        return *this;
    }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;
    ~Connection() { Disconnect(); }

    void Disconnect() {
        // The event may already be gone; then there is nothing left to remove.
        if (_disconnect && !_state.expired()) {
            _disconnect();
        }
        _disconnect = nullptr;
        _state.reset();
    }
    bool IsConnected() const { return _disconnect && !_state.expired(); }

private:
    std::weak_ptr<void> _state;
    std::function<void()> _disconnect;
};

template <typename Signature>
class Event;

// A typed multicast event. Listeners run in the order they were added. A listener may add or
// remove listeners, or drop the event's owner's interest, while the event is being raised:
// the raise walks a snapshot, and a listener removed during the raise is not called after.
template <typename... Args>
class Event<void(Args...)> {
public:
    using Listener = std::function<void(Args...)>;

    Event() : _state(std::make_shared<State>()) {}
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    // Adds a listener for as long as the returned connection lives.
    [[nodiscard]] Connection Connect(Listener listener) {
        const std::uint64_t id = Add(std::move(listener));
        std::weak_ptr<State> weak = _state;
        return Connection(_state, [weak, id] {
            if (auto state = weak.lock()) {
                RemoveFrom(*state, id);
            }
        });
    }

    // Adds a listener for the event's whole life; returns an id for Remove.
    std::uint64_t Add(Listener listener) {
        const std::uint64_t id = ++_state->nextId;
        _state->entries.push_back({id, std::make_shared<Listener>(std::move(listener))});
        return id;
    }
    void Remove(std::uint64_t id) { RemoveFrom(*_state, id); }
    void Clear() { _state->entries.clear(); }

    std::size_t ListenerCount() const { return _state->entries.size(); }
    bool HasListeners() const { return !_state->entries.empty(); }

    void operator()(Args... args) const { Raise(args...); }
    void Raise(Args... args) const {
        // Keep the state alive: a listener may destroy the object that owns this event.
        const std::shared_ptr<State> state = _state;
        const auto snapshot = state->entries;
        for (const Entry& entry : snapshot) {
            const bool stillThere = std::any_of(state->entries.begin(), state->entries.end(),
                                                [&](const Entry& e) { return e.id == entry.id; });
            if (stillThere) {
                (*entry.listener)(args...);
            }
        }
    }

private:
    struct Entry {
        std::uint64_t id;
        std::shared_ptr<Listener> listener;
    };
    struct State {
        std::vector<Entry> entries;
        std::uint64_t nextId = 0;
    };

    static void RemoveFrom(State& state, std::uint64_t id) {
        std::erase_if(state.entries, [id](const Entry& e) { return e.id == id; });
    }

    std::shared_ptr<State> _state;  // shared with connections, which hold it weakly
};

}  // namespace Platform
