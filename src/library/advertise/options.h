#pragma once

#include <map>
#include <string>
#include <variant>
#include <vector>

namespace Corvix::Advertise {

// A value of an engine start option. Each engine says which keys it reads and which of these
// types each key expects.
using OptionValue = std::variant<bool, int, double, std::string, std::vector<std::string>>;

// Options handed to an engine when it starts, by key. "No options" is an absent map
// (std::optional), which engines tell apart from an empty one only by passing it on.
using Options = std::map<std::string, OptionValue>;

}  // namespace Corvix::Advertise
