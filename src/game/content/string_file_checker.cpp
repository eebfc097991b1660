#include "game/content/string_file_checker.h"

#include "library/localize/string_file_reader.h"

namespace zib::content {

StringFileChecker::StringFileChecker(std::string file) : _file(std::move(file)) {}

std::vector<ContentProblem> StringFileChecker::CheckText(
    std::string_view text, std::optional<std::map<std::string, std::string>>* strings) const {
    std::vector<ContentProblem> problems;
    // The localizer's own reader, so the checker refuses exactly what the game would refuse.
    const auto report = Corvix::Localize::Internal::StringFileReader::Read(text);
    for (std::string problem : report.problems) {
        // The reader writes sentences; the checker's line adds "; expected ..." after them.
        if (problem.ends_with('.')) {
            problem.pop_back();
        }
        problems.push_back({_file, "", "", problem,
                            "a string file the localizer loads: {\"strings\": [{\"key\": \"...\", "
                            "\"value\": \"...\"}], each key once"});
    }
    if (!report.collection) {
        return problems;
    }
    std::map<std::string, std::string> read;
    for (const auto& [key, value] : report.collection->strings) {
        read.emplace(key, value);
        if (key.ends_with(".format") && value.find("{0}") == std::string::npos) {
            problems.push_back({_file, "", "", "the value of \"" + key + "\" has no {0}",
                                "a \"{0}\" where the caller's value goes"});
        }
    }
    if (strings) {
        *strings = std::move(read);
    }
    return problems;
}

}  // namespace zib::content
