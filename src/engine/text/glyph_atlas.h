#pragma once

#include <SDL_ttf.h>

#include <cstdint>
#include <map>
#include <tuple>
#include <vector>

#include "engine/render/renderer.h"
#include "engine/text/ttf_font_metrics.h"

namespace Engine {

// A glyph rasterized at one pixel size, somewhere in an atlas page.
struct GlyphImage {
    TextureId texture;
    Rect sourcePixels;       // in the page, row 0 at the top
    float ascentPixels = 0;  // from the bitmap's top down to the baseline
};

// Glyphs rasterized white at the size they are drawn (font size x pixels per canvas unit)
// and packed into shared textures, so a text is one batch per page instead of a texture per
// glyph. Glyphs are added on first use and kept for the atlas's life.
class GlyphAtlas {
public:
    static constexpr int PageSize = 1024;  // pixels

    // Both must outlive the atlas.
    GlyphAtlas(Renderer& renderer, const TtfFontMetrics& faces);
    ~GlyphAtlas();
    GlyphAtlas(const GlyphAtlas&) = delete;
    GlyphAtlas& operator=(const GlyphAtlas&) = delete;

    // The glyph at that pixel size, or null when it draws nothing (a space) or cannot be made.
    const GlyphImage* Find(char32_t codePoint, int pixelSize, bool bold);
    int PageCount() const { return static_cast<int>(_pages.size()); }
    int GlyphCount() const { return static_cast<int>(_glyphs.size()); }

private:
    struct Page {
        TextureId texture;
        int shelfX = 0;
        int shelfY = 0;
        int shelfHeight = 0;
    };

    TTF_Font* FontAt(int pixelSize, bool bold);
    bool Place(int width, int height, Page*& page, int& x, int& y);

    Renderer& _renderer;
    const TtfFontMetrics& _faces;
    std::map<std::pair<int, bool>, TTF_Font*> _fonts;  // owned
    std::map<std::tuple<char32_t, int, bool>, GlyphImage> _glyphs;
    std::vector<std::tuple<char32_t, int, bool>> _failed;  // never rasterized again
    std::vector<Page> _pages;
};

}  // namespace Engine
