#include "sdk/firebase/remote_config_value.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace Sdk::Firebase {
namespace {

std::string Lowered(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) {
        return static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    });
    return text;
}

std::int64_t Truncated(double value) {
    // Values outside the 64-bit range, and NaN, have no integer form.
    if (!std::isfinite(value) || value >= 9.2233720368547758e18 || value < -9.2233720368547758e18) {
        return 0;
    }
    return static_cast<std::int64_t>(value);
}

}  // namespace

bool RemoteConfigValue::BooleanValue() const {
    if (_value.is_boolean()) {
        return _value.get<bool>();
    }
    if (_value.is_number()) {
        return _value.get<double>() != 0.0;
    }
    if (_value.is_string()) {
        const std::string text = Lowered(_value.get<std::string>());
        return text == "true" || text == "1" || text == "yes" || text == "y" || text == "on";
    }
    return false;
}

std::int64_t RemoteConfigValue::LongValue() const {
    if (_value.is_number_unsigned()) {
        const auto value = _value.get<std::uint64_t>();
        return value > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())
                   ? 0
                   : static_cast<std::int64_t>(value);
    }
    if (_value.is_number_integer()) {
        return _value.get<std::int64_t>();
    }
    if (_value.is_number_float()) {
        return Truncated(_value.get<double>());
    }
    if (_value.is_boolean()) {
        return _value.get<bool>() ? 1 : 0;
    }
    if (_value.is_string()) {
        const std::string text = _value.get<std::string>();
        std::int64_t result = 0;
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), result);
        return error == std::errc() && end == text.data() + text.size() ? result : 0;
    }
    return 0;
}

double RemoteConfigValue::DoubleValue() const {
    if (_value.is_number()) {
        return _value.get<double>();
    }
    if (_value.is_boolean()) {
        return _value.get<bool>() ? 1.0 : 0.0;
    }
    if (_value.is_string()) {
        const std::string text = _value.get<std::string>();
        if (text.empty()) {
            return 0.0;
        }
        char* end = nullptr;
        const double result = std::strtod(text.c_str(), &end);
        return end == text.c_str() + text.size() ? result : 0.0;
    }
    return 0.0;
}

std::string RemoteConfigValue::StringValue() const {
    if (_value.is_string()) {
        return _value.get<std::string>();
    }
    if (_value.is_null()) {
        return {};
    }
    return _value.dump();
}

}  // namespace Sdk::Firebase
