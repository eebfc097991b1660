#include "game/model/pack.h"

namespace zib::models {

Platform::Rgba Pack::Color() const {
    return Platform::ParseHtmlColor(color).value_or(Platform::Rgba{0.0f, 0.0f, 1.0f, 1.0f});
}

}  // namespace zib::models
