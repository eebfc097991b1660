#include "platform/events/event.h"

#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

TEST(Event, CallsListenersInOrderUntilTheirConnectionEnds) {
    Platform::Event<void(int)> event;
    std::vector<std::string> calls;
    auto first = event.Connect([&](int v) { calls.push_back("first " + std::to_string(v)); });
    std::optional<Platform::Connection> second =
        event.Connect([&](int v) { calls.push_back("second " + std::to_string(v)); });

    event(1);
    second.reset();
    event(2);

    EXPECT_EQ(calls, (std::vector<std::string>{"first 1", "second 1", "first 2"}));
}

TEST(Event, ListenerRemovedDuringRaiseIsNotCalledAfterwards) {
    Platform::Event<void()> event;
    std::vector<std::string> calls;
    Platform::Connection later;
    auto remover = event.Connect([&] {
        calls.push_back("remover");
        later.Disconnect();
    });
    later = event.Connect([&] { calls.push_back("later"); });

    event();
    EXPECT_EQ(calls, (std::vector<std::string>{"remover"}));
    EXPECT_EQ(event.ListenerCount(), 1u);
}

TEST(Event, ListenerAddedDuringRaiseWaitsForTheNextRaise) {
    Platform::Event<void()> event;
    int added = 0;
    std::vector<Platform::Connection> connections;
    connections.push_back(
        event.Connect([&] { connections.push_back(event.Connect([&] { ++added; })); }));

    event();
    EXPECT_EQ(added, 0);
    event();
    EXPECT_EQ(added, 1);
}

TEST(Event, ConnectionOutlivingItsEventIsHarmless) {
    Platform::Connection connection;
    {
        Platform::Event<void()> event;
        connection = event.Connect([] {});
        EXPECT_TRUE(connection.IsConnected());
    }
    EXPECT_FALSE(connection.IsConnected());
    connection.Disconnect();
}

TEST(Event, OwnerDestroyedByItsOwnListenerDoesNotCrash) {
    struct Owner {
        Platform::Event<void()> closed;
    };
    auto owner = std::make_unique<Owner>();
    int after = 0;
    owner->closed.Add([&] { owner.reset(); });
    owner->closed.Add([&] { ++after; });

    owner->closed();
    EXPECT_EQ(owner, nullptr);
    EXPECT_EQ(after, 1);
}

}  // namespace
