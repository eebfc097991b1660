#include "support/log_capture.h"

#include <mutex>

namespace TestSupport {

struct LogCapture::State {
    mutable std::mutex mutex;
    std::vector<Entry> entries;
};

LogCapture::LogCapture() : _state(new State) {
    State* state = _state;
    _previous = Platform::Log::SetSink([state](Platform::LogLevel level, std::string_view text) {
        std::lock_guard lock(state->mutex);
        state->entries.push_back({level, std::string(text)});
    });
}

LogCapture::~LogCapture() {
    Platform::Log::SetSink(std::move(_previous));
    delete _state;
}

std::vector<LogCapture::Entry> LogCapture::Entries() const {
    std::lock_guard lock(_state->mutex);
    return _state->entries;
}

static std::vector<std::string> MessagesOf(const std::vector<LogCapture::Entry>& entries,
                                           Platform::LogLevel level) {
    std::vector<std::string> messages;
    for (const auto& entry : entries) {
        if (entry.level == level) {
            messages.push_back(entry.message);
        }
    }
    return messages;
}

std::vector<std::string> LogCapture::Warnings() const {
    return MessagesOf(Entries(), Platform::LogLevel::Warning);
}

std::vector<std::string> LogCapture::Errors() const {
    return MessagesOf(Entries(), Platform::LogLevel::Error);
}

void LogCapture::Clear() {
    std::lock_guard lock(_state->mutex);
    _state->entries.clear();
}

}  // namespace TestSupport
