#pragma once

#include <string>
#include <vector>

#include "library/advertise/ad_events.h"
#include "platform/events/event.h"

namespace TestSupport {

// Listens to all sixteen advertising events of an engine or the façade and keeps one line per
// event raised, in order: "RewardedAdFailedToLoad Error: 204", "RewardedAdUserRewarded 5 coins".
class AdEventLog {
public:
    explicit AdEventLog(Corvix::Advertise::AdEvents& events);

    const std::vector<std::string>& Lines() const { return _lines; }
    void Clear() { _lines.clear(); }

private:
    std::vector<std::string> _lines;
    std::vector<Platform::Connection> _connections;
};

}  // namespace TestSupport
