#pragma once

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <fmt/args.h>
#include <fmt/format.h>

namespace Platform {

// Composite formatting: "{0}", "{1}" are replaced by the arguments, "{{" and "}}" are braces.
// A pattern that does not parse, or names a missing argument, throws FormatError.
class FormatError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

template <typename... Args>
std::string Format(std::string_view pattern, const Args&... args) {
    try {
        return fmt::vformat(pattern, fmt::make_format_args(args...));
    } catch (const fmt::format_error& error) {
        throw FormatError("bad format '" + std::string(pattern) + "': " + error.what());
    }
}

// The same with arguments known only at run time (localized patterns).
std::string FormatList(std::string_view pattern, const std::vector<std::string>& args);

}  // namespace Platform
