#include "platform/text/text_format.h"

namespace Platform {

std::string FormatList(std::string_view pattern, const std::vector<std::string>& args) {
    fmt::dynamic_format_arg_store<fmt::format_context> store;
    store.reserve(args.size(), 0);
    for (const std::string& arg : args) {
        // The store keeps a reference to the caller's strings, which outlive the call.
        store.push_back(std::cref(arg));
    }
    try {
        return fmt::vformat(pattern, store);
    } catch (const fmt::format_error& error) {
        throw FormatError("bad format '" + std::string(pattern) + "': " + error.what());
    }
}

}  // namespace Platform
