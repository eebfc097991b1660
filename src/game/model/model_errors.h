#pragma once

#include <stdexcept>

namespace zib::models {

// An operation called in a state that does not allow it ("Level isn't started."). The messages
// are fixed English texts that callers and tests match exactly.
class InvalidOperationError : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

// A file the game cannot run without is missing ("No data file for locale 'French'.").
class FileNotFoundError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace zib::models
