#pragma once

#include <nlohmann/json.hpp>

namespace zib::models {

// Catalogue records read their fields with this: an absent key leaves the field at its empty
// value, keys the records do not name are ignored, and a value of the wrong type is the
// reader's error.
template <typename T>
void ReadCatalogueField(const nlohmann::json& json, const char* key, T& field) {
    // A record is an object; anything else (an array, a number, null) is not that record, and
    // get_ref raises the reader's type error for it.
    const auto& object = json.get_ref<const nlohmann::json::object_t&>();
    const auto it = object.find(key);
    if (it != object.end()) {
        it->second.get_to(field);
    }
}

}  // namespace zib::models
