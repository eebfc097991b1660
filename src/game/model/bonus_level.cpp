#include "game/model/bonus_level.h"

#include "game/model/catalogue_json.h"

namespace zib::models {

void from_json(const nlohmann::json& json, BonusLevel& level) {
    ReadCatalogueField(json, "id", level.id);
    ReadCatalogueField(json, "fact", level.fact);
    ReadCatalogueField(json, "answer", level.answer);
    ReadCatalogueField(json, "details", level.details);
    ReadCatalogueField(json, "source", level.source);
}

}  // namespace zib::models
