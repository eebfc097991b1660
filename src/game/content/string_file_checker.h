#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/content/content_problem.h"

namespace zib::content {

// Checks one localization string file: it parses as the localizer reads it, no key is
// repeated, and every ".format" value holds the "{0}" its caller fills.
class StringFileChecker {
public:
    explicit StringFileChecker(std::string file);

    // Returns the problems; when the file parses, the keys and values that were read go to
    // `strings` (left empty otherwise).
    std::vector<ContentProblem> CheckText(
        std::string_view text,
        std::optional<std::map<std::string, std::string>>* strings = nullptr) const;

private:
    std::string _file;
};

}  // namespace zib::content
