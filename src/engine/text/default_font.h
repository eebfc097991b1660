#pragma once

#include "engine/text/ttf_font_metrics.h"

namespace Engine {

// Noto Sans regular and bold, opened on first use and kept for the run. Throws
// std::runtime_error when the fonts cannot be found or opened.
const TtfFontMetrics& DefaultFontMetrics();

}  // namespace Engine
