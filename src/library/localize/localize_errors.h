#pragma once

#include <stdexcept>

namespace Corvix::Localize {

// A locale has no string file.
class FileNotFoundError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A locale's string file exists but cannot be used: it does not parse, has the wrong shape
// or repeats a key.
class StringFileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace Corvix::Localize
