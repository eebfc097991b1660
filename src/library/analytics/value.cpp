#include "library/analytics/value.h"

#include <fmt/format.h>

namespace Corvix::Analytics {

std::string Value::ToText() const {
    return std::visit(
        [](const auto& value) -> std::string {
            using T = std::decay_t<decltype(value)>;
            if constexpr (std::is_same_v<T, bool>) {
                return value ? "True" : "False";
            } else if constexpr (std::is_same_v<T, std::string>) {
                return value;
            } else {
                return fmt::format("{}", value);
            }
        },
        _storage);
}

}  // namespace Corvix::Analytics
