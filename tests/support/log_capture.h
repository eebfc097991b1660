#pragma once

#include <string>
#include <vector>

#include "platform/log.h"

namespace TestSupport {

// Collects every log message while it lives, so a test can assert the exact texts.
class LogCapture {
public:
    struct Entry {
        Platform::LogLevel level;
        std::string message;
    };

    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<Entry> Entries() const;
    std::vector<std::string> Warnings() const;
    std::vector<std::string> Errors() const;
    void Clear();

private:
    struct State;
    State* _state;  // owned; shared with the sink, which may run on other threads
    Platform::Log::Sink _previous;
};

}  // namespace TestSupport
