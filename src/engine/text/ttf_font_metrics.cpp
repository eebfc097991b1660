#include "engine/text/ttf_font_metrics.h"

#include <stdexcept>
#include <string>

#include "platform/assets/asset_store.h"

namespace Engine {

namespace {

Platform::MappedFile ReadFace(const std::filesystem::path& file) {
    try {
        return Platform::MappedFile(file);
    } catch (const std::runtime_error& error) {
        throw std::runtime_error(std::string("Could not open the font: ") + error.what());
    }
}

TTF_Font* OpenFromBytes(const Platform::MappedFile& bytes, int points, unsigned int dpi) {
    SDL_RWops* stream = SDL_RWFromConstMem(bytes.Data(), static_cast<int>(bytes.Size()));
    if (stream == nullptr) {
        return nullptr;
    }
    // SDL_ttf closes the stream with the font (or at once when it fails).
    return TTF_OpenFontDPIRW(stream, 1, points, dpi, dpi);
}

TTF_Font* OpenReference(const Platform::MappedFile& bytes, const std::filesystem::path& file,
                        int size) {
    TTF_Font* font = OpenFromBytes(bytes, size, 0);
    if (font == nullptr) {
        throw std::runtime_error("Could not open the font " + file.string() + ": " +
                                 TTF_GetError());
    }
    TTF_SetFontHinting(font, TTF_HINTING_NONE);
    TTF_SetFontKerning(font, 0);
    return font;
}

}  // namespace

void TtfFontMetrics::EnsureTtfStarted() {
    if (TTF_WasInit() == 0 && TTF_Init() != 0) {
        throw std::runtime_error(std::string("Could not start SDL_ttf: ") + TTF_GetError());
    }
}

TtfFontMetrics::TtfFontMetrics(const std::filesystem::path& regularFile,
                               const std::filesystem::path& boldFile)
    : _regularFile(regularFile),
      _boldFile(boldFile),
      _regularBytes(ReadFace(regularFile)),
      _boldBytes(ReadFace(boldFile)) {
    EnsureTtfStarted();
    _regular = OpenReference(_regularBytes, regularFile, ReferenceSize);
    try {
        _bold = OpenReference(_boldBytes, boldFile, ReferenceSize);
    } catch (...) {
        TTF_CloseFont(_regular);
        throw;
    }
}

TtfFontMetrics::TtfFontMetrics()
    : TtfFontMetrics(Platform::AssetStore::FontFile(RegularFontFile),
                     Platform::AssetStore::FontFile(BoldFontFile)) {}

TtfFontMetrics::~TtfFontMetrics() {
    TTF_CloseFont(_regular);
    TTF_CloseFont(_bold);
}

TTF_Font* TtfFontMetrics::OpenFace(bool bold, int points, unsigned int dpi) const {
    return OpenFromBytes(bold ? _boldBytes : _regularBytes, points, dpi);
}

float TtfFontMetrics::Advance(char32_t codePoint, float fontSize, bool bold) const {
    const std::uint32_t key = static_cast<std::uint32_t>(codePoint) | (bold ? 0x80000000u : 0u);
    auto found = _advances.find(key);
    if (found == _advances.end()) {
        int advance = 0;
        TTF_Font* font = bold ? _bold : _regular;
        // A glyph the face lacks is drawn as the replacement character, so it takes its room.
        const Uint32 glyph = TTF_GlyphIsProvided32(font, static_cast<Uint32>(codePoint)) != 0
                                 ? static_cast<Uint32>(codePoint)
                                 : 0xFFFDu;
        TTF_GlyphMetrics32(font, glyph, nullptr, nullptr, nullptr, nullptr, &advance);
        found = _advances.emplace(key, static_cast<float>(advance)).first;
    }
    return found->second * fontSize / static_cast<float>(ReferenceSize);
}

float TtfFontMetrics::Ascent(float fontSize) const {
    return static_cast<float>(TTF_FontAscent(_regular)) * fontSize /
           static_cast<float>(ReferenceSize);
}

float TtfFontMetrics::Descent(float fontSize) const {
    return static_cast<float>(-TTF_FontDescent(_regular)) * fontSize /
           static_cast<float>(ReferenceSize);
}

float TtfFontMetrics::LineHeight(float fontSize) const {
    return static_cast<float>(TTF_FontLineSkip(_regular)) * fontSize /
           static_cast<float>(ReferenceSize);
}

}  // namespace Engine
