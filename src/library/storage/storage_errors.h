#pragma once

#include <stdexcept>

namespace Corvix::Storage {

// A required argument was not given: a per-item key used without its item.
class MissingArgumentError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The operation does not apply to this type: the JSON path asked for a type that has its own
// getter and setter.
class NotSupportedError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace Corvix::Storage
