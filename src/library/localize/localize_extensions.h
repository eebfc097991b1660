#pragma once

#include <string>
#include <string_view>

namespace Corvix::Localize {

// The display text of `key` in the current locale: what the screens call on their keys.
std::string Localize(std::string_view key);

}  // namespace Corvix::Localize
