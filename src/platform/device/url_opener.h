#pragma once

#include <string>

namespace Platform {

// Hands a URL to the system's browser through SDL. Returns false when SDL could not.
class UrlOpener {
public:
    static bool Open(const std::string& url);
};

}  // namespace Platform
