#include "game/model/level.h"

#include "game/model/catalogue_json.h"

namespace zib::models {

void from_json(const nlohmann::json& json, Level& level) {
    ReadCatalogueField(json, "id", level.id);
    ReadCatalogueField(json, "fact", level.fact);
    ReadCatalogueField(json, "answers", level.answers);
    ReadCatalogueField(json, "emojis", level.emojis);
    ReadCatalogueField(json, "details", level.details);
    ReadCatalogueField(json, "source", level.source);
}

}  // namespace zib::models
