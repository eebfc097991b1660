#pragma once

#include <cstdint>
#include <string>
#include <variant>

namespace Vantrel::Services {

// A local default of the remote configuration, kept with its exact type: a read asks for one
// type and accepts a default only when it has that type.
using BoxedValue = std::variant<bool, std::int32_t, std::int64_t, float, double, std::string>;

}  // namespace Vantrel::Services
