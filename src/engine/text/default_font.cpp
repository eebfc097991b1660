#include "engine/text/default_font.h"

namespace Engine {

const TtfFontMetrics& DefaultFontMetrics() {
    static const TtfFontMetrics metrics;
    return metrics;
}

}  // namespace Engine
