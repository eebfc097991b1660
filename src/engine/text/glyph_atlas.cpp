#include "engine/text/glyph_atlas.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/log.h"

namespace Engine {

GlyphAtlas::GlyphAtlas(Renderer& renderer, const TtfFontMetrics& faces)
    : _renderer(renderer), _faces(faces) {}

GlyphAtlas::~GlyphAtlas() {
    for (const Page& page : _pages) {
        _renderer.DestroyTexture(page.texture);
    }
    for (const OpenFace& face : _open) {
        if (face.font != nullptr) {
            TTF_CloseFont(face.font);
        }
    }
}

int GlyphAtlas::QuarterPixels(float pixelSize) {
    if (!(pixelSize > 0.0f)) {
        return 4;
    }
    return static_cast<int>(std::clamp(std::lround(pixelSize * 4.0f), 4L, 4L * MaxPixelSize));
}

float GlyphAtlas::RasterSize(float pixelSize) {
    return static_cast<float>(QuarterPixels(pixelSize)) / 4.0f;
}

TTF_Font* GlyphAtlas::FontAt(int quarterPixels, bool bold) {
    // SDL_ttf takes whole point sizes, but the resolution sets the pixels per point: 18 points
    // at 4 x q dots per inch are q quarter pixels, so fractional sizes are drawn as measured.
    constexpr int points = 18;
    const auto dpi = static_cast<unsigned int>(quarterPixels);
    OpenFace& face = _open[bold ? 1 : 0];
    if (face.font == nullptr) {
        if (face.failed) {
            return nullptr;
        }
        face.font = _faces.OpenFace(bold, points, dpi);
        if (face.font == nullptr) {
            face.failed = true;
            Platform::Log::Warning("Could not open the font " + _faces.FaceFile(bold).string() +
                                   ": " + TTF_GetError());
            return nullptr;
        }
        // Light hinting sharpens stems vertically only and leaves whole-pixel advances close
        // to the outline's own, which the layout measures.
        TTF_SetFontHinting(face.font, TTF_HINTING_LIGHT);
        face.quarterPixels = quarterPixels;
    } else if (face.quarterPixels != quarterPixels) {
        // One face is resized rather than one opened per size: a text scaled by a tween passes
        // through many sizes, and every glyph made is kept in the pages anyway.
        if (TTF_SetFontSizeDPI(face.font, points, dpi, dpi) != 0) {
            Platform::Log::Warning("Could not size the font " + _faces.FaceFile(bold).string() +
                                   ": " + TTF_GetError());
            face.quarterPixels = 0;
            return nullptr;
        }
        face.quarterPixels = quarterPixels;
    }
    return face.font;
}

void GlyphAtlas::ReleaseOldPages() {
    if (_pages.size() <= static_cast<std::size_t>(MaxPages)) {
        return;
    }
    const std::size_t released = _pages.size() - static_cast<std::size_t>(MaxPages);
    for (std::size_t i = 0; i < released; ++i) {
        const TextureId texture = _pages[i].texture;
        std::erase_if(_glyphs, [&](const auto& entry) { return entry.second.texture == texture; });
        _renderer.DestroyTexture(texture);
    }
    _pages.erase(_pages.begin(), _pages.begin() + static_cast<std::ptrdiff_t>(released));
}

bool GlyphAtlas::Place(int width, int height, Page*& page, int& x, int& y) {
    constexpr int padding = Padding;
    if (!_pages.empty()) {
        Page& last = _pages.back();
        if (last.shelfX + width + padding > last.side) {
            last.shelfY += last.shelfHeight + padding;
            last.shelfX = 0;
            last.shelfHeight = 0;
        }
        if (last.shelfX + width + padding <= last.side &&
            last.shelfY + height + padding <= last.side) {
            page = &last;
            x = last.shelfX;
            y = last.shelfY;
            last.shelfX += width + padding;
            last.shelfHeight = std::max(last.shelfHeight, height);
            return true;
        }
    }
    // The page is not cleared: each glyph is uploaded with the transparent padding after it,
    // and nothing is ever sampled from a part of the page no glyph was put in.
    const int side = std::max({PageSize, width + padding, height + padding});
    const TextureId texture = _renderer.CreateTexture(side, side, nullptr);
    if (!texture.IsValid()) {
        return false;
    }
    _pages.push_back({texture, side, width + padding, 0, height});
    page = &_pages.back();
    x = 0;
    y = 0;
    return true;
}

namespace {

// A glyph the face lacks is drawn as the replacement character.
Uint32 ProvidedGlyph(TTF_Font* font, char32_t codePoint) {
    return TTF_GlyphIsProvided32(font, static_cast<Uint32>(codePoint)) != 0
               ? static_cast<Uint32>(codePoint)
               : 0xFFFDu;
}

// The smallest rectangle of an RGBA bitmap holding every pixel that is not fully transparent;
// empty when there is none.
struct InkBounds {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    static InkBounds Of(const std::uint8_t* rgba, int width, int height) {
        int left = width;
        int right = -1;
        int top = height;
        int bottom = -1;
        for (int row = 0; row < height; ++row) {
            const std::uint8_t* pixels = rgba + static_cast<std::ptrdiff_t>(row) * width * 4;
            for (int column = 0; column < width; ++column) {
                if (pixels[column * 4 + 3] != 0) {
                    left = std::min(left, column);
                    right = std::max(right, column);
                    top = std::min(top, row);
                    bottom = row;
                }
            }
        }
        if (right < 0) {
            return {};
        }
        return {left, top, right - left + 1, bottom - top + 1};
    }
};

}  // namespace

int GlyphAtlas::AdvancePixels(char32_t codePoint, float pixelSize, bool bold) {
    const int quarters = QuarterPixels(pixelSize);
    const auto key = std::make_tuple(codePoint, quarters, bold);
    if (const auto found = _advances.find(key); found != _advances.end()) {
        return found->second;
    }
    int advance = 0;
    if (TTF_Font* font = FontAt(quarters, bold); font != nullptr) {
        TTF_GlyphMetrics32(font, ProvidedGlyph(font, codePoint), nullptr, nullptr, nullptr, nullptr,
                           &advance);
    }
    _advances.emplace(key, advance);
    return advance;
}

const GlyphImage* GlyphAtlas::Find(char32_t codePoint, float pixelSize, bool bold) {
    const int quarters = QuarterPixels(pixelSize);
    const auto key = std::make_tuple(codePoint, quarters, bold);
    if (const auto found = _glyphs.find(key); found != _glyphs.end()) {
        return &found->second;
    }
    if (std::find(_failed.begin(), _failed.end(), key) != _failed.end()) {
        return nullptr;
    }
    TTF_Font* font = FontAt(quarters, bold);
    if (font == nullptr || codePoint == U' ') {
        _failed.push_back(key);
        return nullptr;
    }
    const Uint32 glyph = ProvidedGlyph(font, codePoint);
    int minX = 0;
    int advance = 0;
    TTF_GlyphMetrics32(font, glyph, &minX, nullptr, nullptr, nullptr, &advance);
    SDL_Surface* rendered = TTF_RenderGlyph32_Blended(font, glyph, SDL_Color{255, 255, 255, 255});
    const int renderedWidth = rendered ? rendered->w : 0;
    const int renderedHeight = rendered ? rendered->h : 0;
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(renderedWidth) *
                                   static_cast<std::size_t>(renderedHeight) * 4u);
    const bool converted =
        renderedWidth > 0 && renderedHeight > 0 &&
        SDL_ConvertPixels(renderedWidth, renderedHeight, rendered->format->format, rendered->pixels,
                          rendered->pitch, SDL_PIXELFORMAT_RGBA32, rgba.data(),
                          renderedWidth * 4) == 0;
    SDL_FreeSurface(rendered);
    // SDL_ttf makes every glyph as tall as the whole line and as wide as its advance; most of
    // that is transparent, and each transparent texel would still be read and blended every
    // time the glyph is drawn. Only the ink's bounds are kept.
    const InkBounds ink =
        converted ? InkBounds::Of(rgba.data(), renderedWidth, renderedHeight) : InkBounds{};
    const int width = ink.width;
    const int height = ink.height;
    Page* page = nullptr;
    int x = 0;
    int y = 0;
    if (width <= 0 || height <= 0 || !Place(width, height, page, x, y)) {
        _failed.push_back(key);
        return nullptr;
    }
    // The page was never cleared, so the glyph goes up inside a cleared frame of padding: the
    // column and row after it (Place keeps that room in the page) and, away from the page's
    // edge, the padding column and row before it, which no other glyph covers.
    const int left = x > 0 ? Padding : 0;
    const int top = y > 0 ? Padding : 0;
    const int framedWidth = left + width + Padding;
    const int framedHeight = top + height + Padding;
    std::vector<std::uint8_t> framed(static_cast<std::size_t>(framedWidth * framedHeight * 4), 0);
    for (int row = 0; row < height; ++row) {
        std::copy_n(
            rgba.begin() + (static_cast<std::ptrdiff_t>(ink.y + row) * renderedWidth + ink.x) * 4,
            width * 4,
            framed.begin() + (static_cast<std::ptrdiff_t>(top + row) * framedWidth + left) * 4);
    }
    _renderer.UpdateTexture(page->texture, x - left, y - top, framedWidth, framedHeight,
                            framed.data());
    const GlyphImage image{page->texture,
                           {static_cast<float>(x), static_cast<float>(y), static_cast<float>(width),
                            static_cast<float>(height)},
                           static_cast<float>(TTF_FontAscent(font) - ink.y),
                           // SDL_ttf shifts a glyph that reaches left of its pen right by
                           // that much, so its bitmap's left edge is the ink's, not the pen's;
                           // the columns left out before the ink move the edge right again.
                           static_cast<float>(std::max(0, -minX) - ink.x),
                           advance};
    return &_glyphs.emplace(key, image).first->second;
}

}  // namespace Engine
