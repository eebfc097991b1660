#include "library/localize/localize_extensions.h"

#include "library/localize/localizer.h"

namespace Corvix::Localize {

std::string Localize(std::string_view key) {
    return Localizer::Localize(key);
}

}  // namespace Corvix::Localize
