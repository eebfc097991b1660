#include "game/model/pack.h"

#include "game/model/catalogue_json.h"

namespace zib::models {

Platform::Rgba Pack::Color() const {
    return Platform::ParseHtmlColor(color).value_or(Platform::Rgba{0.0f, 0.0f, 1.0f, 1.0f});
}

void from_json(const nlohmann::json& json, Pack& pack) {
    ReadCatalogueField(json, "id", pack.id);
    ReadCatalogueField(json, "name", pack.name);
    ReadCatalogueField(json, "color", pack.color);
    ReadCatalogueField(json, "levels", pack.levels);
    ReadCatalogueField(json, "bonus_levels", pack.bonus_levels);
}

}  // namespace zib::models
