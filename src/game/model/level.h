#pragma once

#include <string>
#include <vector>

namespace zib::models {

// One word level of the catalogue, read-only after loading.
struct Level {
    std::string id;                    // sent with reports; matches the saved level in progress
    std::string fact;                  // "{i}" stands for answers[i]
    std::vector<std::string> answers;  // upper case, at least one
    std::vector<std::string> emojis;   // emojis[i] hints at answers[i]; empty: no emoji joker
    std::string details;
    std::string source;  // percent-encoded address of the fact's source
};

}  // namespace zib::models
