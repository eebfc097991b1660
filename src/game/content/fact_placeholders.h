#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zib::content {

// The "{N}" placeholders of a fact in reading order, or the first stray brace.
struct FactPlaceholders {
    std::vector<int> indices;
    std::optional<std::string> strayBrace;  // describes the first brace that is not "{N}"

    static FactPlaceholders Scan(std::string_view fact);
    // True when the placeholders are exactly {0}..{count-1}, each once, in reading order.
    bool AreInOrder(int count) const;
    std::string Describe() const;  // "{0} {2}" or "none"
};

}  // namespace zib::content
