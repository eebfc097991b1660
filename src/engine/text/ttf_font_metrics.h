#pragma once

#include <SDL_ttf.h>

#include <filesystem>
#include <unordered_map>

#include "engine/text/font_metrics.h"
#include "platform/assets/mapped_file.h"

namespace Engine {

// Glyph measurements from TrueType faces through SDL_ttf. Each face is opened once at a
// large reference size without hinting, so advances scale linearly with the font size and a
// text lays out the same at every window size.
class TtfFontMetrics : public FontMetrics {
public:
    static constexpr const char* RegularFontFile = "NotoSans-Regular.ttf";
    static constexpr const char* BoldFontFile = "NotoSans-Bold.ttf";

    // Throws std::runtime_error naming the file when a face cannot be opened.
    TtfFontMetrics(const std::filesystem::path& regularFile, const std::filesystem::path& boldFile);
    // Noto Sans regular and bold, found through the asset store (Platform::AssetNotFoundError
    // when they are nowhere).
    TtfFontMetrics();
    ~TtfFontMetrics() override;
    TtfFontMetrics(const TtfFontMetrics&) = delete;
    TtfFontMetrics& operator=(const TtfFontMetrics&) = delete;

    float Advance(char32_t codePoint, float fontSize, bool bold) const override;
    float Ascent(float fontSize) const override;
    float Descent(float fontSize) const override;
    float LineHeight(float fontSize) const override;

    const std::filesystem::path& FaceFile(bool bold) const {
        return bold ? _boldFile : _regularFile;
    }
    // Opens the face at `points` and `dpi` from the file's bytes read at construction; the
    // caller closes it with TTF_CloseFont before these metrics go. Null with SDL's error set
    // when it cannot be opened.
    TTF_Font* OpenFace(bool bold, int points, unsigned int dpi) const;

    // Starts SDL_ttf once for the process; throws std::runtime_error when it cannot start.
    static void EnsureTtfStarted();

private:
    static constexpr int ReferenceSize = 256;  // pixels

    std::filesystem::path _regularFile;
    std::filesystem::path _boldFile;
    // The faces' files, mapped once: FreeType reads a face through small seeks and reads as
    // it needs glyphs, thousands of system calls at start-up when it reads from the file.
    Platform::MappedFile _regularBytes;
    Platform::MappedFile _boldBytes;
    TTF_Font* _regular = nullptr;  // owned
    TTF_Font* _bold = nullptr;     // owned
    // Advances at the reference size, by code point; the high bit of the key marks bold.
    mutable std::unordered_map<std::uint32_t, float> _advances;
};

}  // namespace Engine
