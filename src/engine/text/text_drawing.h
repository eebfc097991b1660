#pragma once

#include <string>
#include <vector>

#include "engine/render/drawable.h"
#include "engine/text/rich_text_layout.h"

namespace Engine {

struct TextDrawStyle {
    Color color = Color::Black();
    Color linkColor = Color::Black();
    bool underlineLinks = true;
    const std::vector<std::string>* sprites = nullptr;  // picture paths by sprite index
};

// Draws the shown characters of a layout: glyphs from the atlas at the pixel size they land
// on the screen (one batch per atlas page), sprites as pictures, links underlined.
void DrawTextLayout(DrawContext& context, const RichTextLayout& layout, const TextDrawStyle& style);

}  // namespace Engine
