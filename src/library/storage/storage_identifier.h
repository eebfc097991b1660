#pragma once

#include <string>

namespace Corvix::Storage {

// Something that owns its own copy of per-item preferences (a level pack): its identifier is
// appended to the key name ("progress.level.pack_sports").
class IStorageIdentifier {
public:
    virtual ~IStorageIdentifier() = default;
    virtual std::string Identifier() const = 0;
};

}  // namespace Corvix::Storage
