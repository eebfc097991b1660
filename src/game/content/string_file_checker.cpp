#include "game/content/string_file_checker.h"

#include <nlohmann/json.hpp>

namespace zib::content {

StringFileChecker::StringFileChecker(std::string file) : _file(std::move(file)) {}

std::vector<ContentProblem> StringFileChecker::CheckText(
    std::string_view text, std::optional<std::map<std::string, std::string>>* strings) const {
    std::vector<ContentProblem> problems;
    auto problem = [&](std::string what, std::string expected) {
        problems.push_back({_file, "", "", std::move(what), std::move(expected)});
    };
    nlohmann::json json;
    try {
        json = nlohmann::json::parse(text);
    } catch (const std::exception& error) {
        problem(std::string("the file does not parse: ") + error.what(), "one JSON object");
        return problems;
    }
    if (!json.is_object() || !json.contains("strings") || !json["strings"].is_array()) {
        problem("the file has no \"strings\" array",
                "{\"strings\": [{\"key\": ..., \"value\": ...}]}");
        return problems;
    }
    std::map<std::string, std::string> seen;
    for (const auto& entry : json["strings"]) {
        if (!entry.is_object() || !entry.contains("key") || !entry["key"].is_string() ||
            !entry.contains("value") || !entry["value"].is_string()) {
            problem("an entry is not a pair of texts: " + entry.dump(),
                    "{\"key\": \"...\", \"value\": \"...\"}");
            continue;
        }
        const auto key = entry["key"].get<std::string>();
        const auto value = entry["value"].get<std::string>();
        if (!seen.emplace(key, value).second) {
            problem("the key \"" + key + "\" is repeated (the localizer refuses the whole file)",
                    "each key once");
        }
        if (key.ends_with(".format") && value.find("{0}") == std::string::npos) {
            problem("the value of \"" + key + "\" has no {0}",
                    "a \"{0}\" where the caller's value goes");
        }
    }
    if (strings) {
        *strings = std::move(seen);
    }
    return problems;
}

}  // namespace zib::content
