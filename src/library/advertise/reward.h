#pragma once

#include <string>
#include <utility>

namespace Corvix::Advertise {

// What an ad network granted for watching a rewarded ad. Read-only once made.
class Reward {
public:
    Reward(double amount, std::string type) : _amount(amount), _type(std::move(type)) {}

    double Amount() const { return _amount; }
    // The reward's label as the ad network names it.
    const std::string& Type() const { return _type; }

    bool operator==(const Reward&) const = default;

private:
    double _amount;
    std::string _type;
};

}  // namespace Corvix::Advertise
