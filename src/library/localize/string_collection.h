#pragma once

#include <string>
#include <vector>

namespace Corvix::Localize::Internal {

// One entry of a string file: the key the code asks for and its display text.
struct StringReference {
    std::string key;
    std::string value;
};

// A whole string file: {"strings": [{"key": ..., "value": ...}, ...]}, entries in file order.
struct StringCollection {
    std::vector<StringReference> strings;
};

}  // namespace Corvix::Localize::Internal
