#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "library/localize/string_collection.h"

namespace Corvix::Localize::Internal {

// What reading one string file found.
struct StringFileReport {
    // Absent when the text is not a string file at all (no JSON, or not the expected shape).
    std::optional<StringCollection> collection;
    // Every problem found, one sentence each; a repeated key is reported here while the
    // collection still holds every entry.
    std::vector<std::string> problems;

    bool IsSound() const { return collection.has_value() && problems.empty(); }
};

// Reads the text of one string file and reports what is wrong with it instead of throwing,
// so that both the localizer and the catalogue checker can use it.
class StringFileReader {
public:
    static StringFileReport Read(std::string_view text);
};

}  // namespace Corvix::Localize::Internal
