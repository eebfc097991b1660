#pragma once

#include <concepts>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace Corvix::Analytics {

// The value of one event parameter: an integer, a floating-point number, a bool or a string.
// The exact kind is kept, because each service types it its own way. Constructors are
// explicit per kind so that a string literal never turns into a bool.
class Value {
public:
    using Storage = std::variant<std::int32_t, std::int64_t, float, double, bool, std::string>;

    // Narrow signed integers stay 32-bit; every other integer is held in 64 bits.
    template <std::integral T>
    requires(!std::same_as<T, bool>) Value(T value) {
        if constexpr (std::is_signed_v<T> && sizeof(T) <= sizeof(std::int32_t)) {
            _storage = static_cast<std::int32_t>(value);
        } else {
            _storage = static_cast<std::int64_t>(value);
        }
    }
    Value(float value) : _storage(value) {}
    Value(double value) : _storage(value) {}
    Value(bool value) : _storage(value) {}
    Value(std::string value) : _storage(std::move(value)) {}
    Value(std::string_view value) : _storage(std::string(value)) {}
    Value(const char* value) : _storage(std::string(value)) {}

    const Storage& Get() const { return _storage; }

    // The text form of the value: numbers in the shortest form that reads back the same,
    // bools as "True" and "False", strings as they are.
    std::string ToText() const;

    bool operator==(const Value&) const = default;

private:
    Storage _storage;
};

// Named parameters of one event, in the order the caller gave them; names are unique.
using Parameters = std::vector<std::pair<std::string, Value>>;

}  // namespace Corvix::Analytics
