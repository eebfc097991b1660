#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace Platform {

enum class LogLevel { Info, Warning, Error };

// Process-wide log. Messages go to stderr, or to the sink that a test installed to read them.
// Safe to call from any thread: the analytics readiness callback logs from a worker thread.
class Log {
public:
    using Sink = std::function<void(LogLevel, std::string_view)>;

    static void Info(std::string_view message);
    static void Warning(std::string_view message);
    static void Error(std::string_view message);

    // Replaces the destination of every message; an empty sink restores stderr.
    // Returns the sink that was installed before, so scopes can nest.
    static Sink SetSink(Sink sink);
};

}  // namespace Platform
