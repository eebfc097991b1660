#pragma once

#include <cstdint>
#include <string>

namespace zib::models {

// One bonus number level of the catalogue, read-only after loading.
struct BonusLevel {
    std::string id;
    std::string fact;         // the question
    std::int32_t answer = 0;  // the number to find, 0 to 99999
    std::string details;
    std::string source;  // percent-encoded address of the fact's source
};

}  // namespace zib::models
