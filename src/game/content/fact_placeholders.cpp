#include "game/content/fact_placeholders.h"

namespace zib::content {

FactPlaceholders FactPlaceholders::Scan(std::string_view fact) {
    FactPlaceholders result;
    for (std::size_t i = 0; i < fact.size(); ++i) {
        const char c = fact[i];
        if (c == '}') {
            result.strayBrace = "a '}' at character " + std::to_string(i + 1);
            return result;
        }
        if (c != '{') {
            continue;
        }
        std::size_t end = i + 1;
        while (end < fact.size() && fact[end] >= '0' && fact[end] <= '9') {
            ++end;
        }
        // Digits only and short: a placeholder that formatting would take as an argument index.
        if (end == i + 1 || end >= fact.size() || fact[end] != '}' || end - i - 1 > 3) {
            result.strayBrace = "a '{' at character " + std::to_string(i + 1) + " that is not {N}";
            return result;
        }
        result.indices.push_back(std::stoi(std::string(fact.substr(i + 1, end - i - 1))));
        i = end;
    }
    return result;
}

bool FactPlaceholders::AreInOrder(int count) const {
    if (strayBrace || static_cast<int>(indices.size()) != count) {
        return false;
    }
    for (int i = 0; i < count; ++i) {
        if (indices[i] != i) {
            return false;
        }
    }
    return true;
}

std::string FactPlaceholders::Describe() const {
    if (indices.empty()) {
        return "none";
    }
    std::string text;
    for (int index : indices) {
        text += (text.empty() ? "{" : " {") + std::to_string(index) + "}";
    }
    return text;
}

}  // namespace zib::content
