#include "engine/text/glyph_atlas.h"

#include <algorithm>
#include <string>

#include "engine/render/surface_pixels.h"
#include "platform/log.h"

namespace Engine {

GlyphAtlas::GlyphAtlas(Renderer& renderer, const TtfFontMetrics& faces)
    : _renderer(renderer), _faces(faces) {}

GlyphAtlas::~GlyphAtlas() {
    for (const Page& page : _pages) {
        _renderer.DestroyTexture(page.texture);
    }
    for (auto& [key, font] : _fonts) {
        TTF_CloseFont(font);
    }
}

TTF_Font* GlyphAtlas::FontAt(int pixelSize, bool bold) {
    const auto key = std::make_pair(pixelSize, bold);
    if (const auto found = _fonts.find(key); found != _fonts.end()) {
        return found->second;
    }
    TTF_Font* font = TTF_OpenFont(_faces.FaceFile(bold).string().c_str(), pixelSize);
    if (font == nullptr) {
        Platform::Log::Warning("Could not open the font " + _faces.FaceFile(bold).string() + ": " +
                               TTF_GetError());
        return nullptr;
    }
    TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
    _fonts[key] = font;
    return font;
}

bool GlyphAtlas::Place(int width, int height, Page*& page, int& x, int& y) {
    constexpr int padding = 1;  // keeps linear filtering from bleeding neighbours in
    if (width + padding > PageSize || height + padding > PageSize) {
        return false;
    }
    if (!_pages.empty()) {
        Page& last = _pages.back();
        if (last.shelfX + width + padding > PageSize) {
            last.shelfY += last.shelfHeight + padding;
            last.shelfX = 0;
            last.shelfHeight = 0;
        }
        if (last.shelfY + height + padding <= PageSize) {
            page = &last;
            x = last.shelfX;
            y = last.shelfY;
            last.shelfX += width + padding;
            last.shelfHeight = std::max(last.shelfHeight, height);
            return true;
        }
    }
    const std::vector<std::uint8_t> clear(static_cast<std::size_t>(PageSize * PageSize * 4), 0);
    const TextureId texture = _renderer.CreateTexture(PageSize, PageSize, clear.data());
    if (!texture.IsValid()) {
        return false;
    }
    _pages.push_back({texture, width + padding, 0, height});
    page = &_pages.back();
    x = 0;
    y = 0;
    return true;
}

const GlyphImage* GlyphAtlas::Find(char32_t codePoint, int pixelSize, bool bold) {
    pixelSize = std::clamp(pixelSize, 1, PageSize / 2);
    const auto key = std::make_tuple(codePoint, pixelSize, bold);
    if (const auto found = _glyphs.find(key); found != _glyphs.end()) {
        return &found->second;
    }
    if (std::find(_failed.begin(), _failed.end(), key) != _failed.end()) {
        return nullptr;
    }
    TTF_Font* font = FontAt(pixelSize, bold);
    if (font == nullptr || codePoint == U' ') {
        _failed.push_back(key);
        return nullptr;
    }
    const Uint32 glyph = TTF_GlyphIsProvided32(font, static_cast<Uint32>(codePoint)) != 0
                             ? static_cast<Uint32>(codePoint)
                             : 0xFFFDu;
    SDL_Surface* rendered = TTF_RenderGlyph32_Blended(font, glyph, SDL_Color{255, 255, 255, 255});
    const std::vector<std::uint8_t> pixels = PackedRgbaPixels(rendered);
    const int width = rendered ? rendered->w : 0;
    const int height = rendered ? rendered->h : 0;
    SDL_FreeSurface(rendered);
    Page* page = nullptr;
    int x = 0;
    int y = 0;
    if (pixels.empty() || !Place(width, height, page, x, y)) {
        _failed.push_back(key);
        return nullptr;
    }
    _renderer.UpdateTexture(page->texture, x, y, width, height, pixels.data());
    const GlyphImage image{page->texture,
                           {static_cast<float>(x), static_cast<float>(y), static_cast<float>(width),
                            static_cast<float>(height)},
                           static_cast<float>(TTF_FontAscent(font))};
    return &_glyphs.emplace(key, image).first->second;
}

}  // namespace Engine
