#pragma once

#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

namespace Sdk::Firebase {

// Where a remote configuration value came from.
enum class ValueSource { Static, Default, Remote };

// One value of the remote configuration, readable as any of the four kinds Firebase offers.
// A value that does not convert reads as the kind's zero (false, 0, 0.0), as Firebase does.
class RemoteConfigValue {
public:
    RemoteConfigValue() = default;
    RemoteConfigValue(nlohmann::json value, ValueSource source)
        : _value(std::move(value)), _source(source) {}

    bool BooleanValue() const;
    std::int64_t LongValue() const;
    double DoubleValue() const;
    std::string StringValue() const;
    ValueSource Source() const { return _source; }

private:
    nlohmann::json _value;  // a bool, a number or a text; null for a static value
    ValueSource _source = ValueSource::Static;
};

}  // namespace Sdk::Firebase
