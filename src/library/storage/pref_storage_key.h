#pragma once

#include <string>
#include <utility>

namespace Corvix::Storage {

// A typed preference key: its base name, the value read when nothing is stored, and whether
// it is stored once per item (with the item's identifier appended) or once for the game.
// Keys are declared once as constants and shared; they hold no stored data.
template <typename T>
class PrefStorageKey {
public:
    PrefStorageKey(std::string key, T defaultValue, bool needsStorageId = false)
        : _key(std::move(key)),
          _defaultValue(std::move(defaultValue)),
          _needsStorageId(needsStorageId) {}

    const std::string& Key() const { return _key; }
    const T& DefaultValue() const { return _defaultValue; }
    bool NeedsStorageId() const { return _needsStorageId; }
    const std::string& ToString() const { return _key; }

private:
    std::string _key;
    T _defaultValue;
    bool _needsStorageId;
};

}  // namespace Corvix::Storage
