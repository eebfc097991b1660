#pragma once

#include <SDL_ttf.h>

#include <cstdint>
#include <map>
#include <tuple>
#include <vector>

#include "engine/render/renderer.h"
#include "engine/text/ttf_font_metrics.h"

namespace Engine {

// A glyph rasterized at one pixel size, somewhere in an atlas page. The bitmap holds the
// glyph's ink only, without the transparent rows and columns around it.
struct GlyphImage {
    TextureId texture;
    Rect sourcePixels;       // in the page, row 0 at the top
    float ascentPixels = 0;  // from the bitmap's top down to the baseline
    // From the bitmap's left edge right to the pen position: negative when the ink starts
    // right of the pen, as most glyphs' does; positive for a glyph that reaches left of its pen
    // (j, some italics).
    float originPixels = 0;
    int advancePixels = 0;  // the pen advance of the hinted face at this size
};

// Glyphs rasterized white at the size they are drawn (font size x pixels per canvas unit, to
// a quarter pixel) and packed into shared textures, so a text is one batch per page instead
// of a texture per glyph. Glyphs are added on first use; a text scaled by a tween passes
// through a new size every frame, so pages beyond MaxPages are let go between frames, the
// oldest first, and their glyphs are made again when next drawn.
// Faces are hinted, so advances are whole pixels: a run placed with them has the even
// spacing of a desktop text renderer at that size.
class GlyphAtlas {
public:
    // Pixels on a side of a page, 1 MiB of pixels. A screen's text at 1080 x 1920 fits in one
    // or two; smaller pages keep what a scaled text leaves behind small between releases.
    static constexpr int PageSize = 512;
    // The largest size a glyph is made at. A glyph too big for a page gets a page of its own.
    static constexpr int MaxPixelSize = 512;
    // Transparent pixels right of and below each glyph, so linear filtering never bleeds a
    // neighbour in.
    static constexpr int Padding = 1;
    // Pages kept from one frame to the next.
    static constexpr int MaxPages = 3;

    // Both must outlive the atlas.
    GlyphAtlas(Renderer& renderer, const TtfFontMetrics& faces);
    ~GlyphAtlas();
    GlyphAtlas(const GlyphAtlas&) = delete;
    GlyphAtlas& operator=(const GlyphAtlas&) = delete;

    // The glyph at that pixel size, or null when it draws nothing (a space) or cannot be made.
    const GlyphImage* Find(char32_t codePoint, float pixelSize, bool bold);
    // The pen advance in whole pixels of any code point, spaces included, at the size Find
    // rasterizes it; 0 when the face cannot be opened.
    int AdvancePixels(char32_t codePoint, float pixelSize, bool bold);
    // The size glyphs are made at for a wanted pixel size: to a quarter pixel, 1 to 512.
    static float RasterSize(float pixelSize);
    // Destroys the oldest pages beyond MaxPages with every glyph on them. Call it between
    // frames only: a text drawn this frame may still have quads queued on any page.
    void ReleaseOldPages();
    int PageCount() const { return static_cast<int>(_pages.size()); }
    int GlyphCount() const { return static_cast<int>(_glyphs.size()); }

private:
    struct Page {
        TextureId texture;
        int side = PageSize;  // pixels; more for a glyph larger than a page
        int shelfX = 0;
        int shelfY = 0;
        int shelfHeight = 0;
    };

    // Sizes are kept in quarter pixels.
    static int QuarterPixels(float pixelSize);
    TTF_Font* FontAt(int quarterPixels, bool bold);
    bool Place(int width, int height, Page*& page, int& x, int& y);

    Renderer& _renderer;
    const TtfFontMetrics& _faces;
    struct OpenFace {
        TTF_Font* font = nullptr;  // owned
        int quarterPixels = 0;     // the size it is set to
        bool failed = false;       // could not be opened; not tried again
    };
    OpenFace _open[2];  // regular, bold
    std::map<std::tuple<char32_t, int, bool>, GlyphImage> _glyphs;
    std::map<std::tuple<char32_t, int, bool>, int> _advances;  // pixels
    std::vector<std::tuple<char32_t, int, bool>> _failed;      // never rasterized again
    std::vector<Page> _pages;
};

}  // namespace Engine
