#pragma once

#include <SDL.h>

namespace Engine {

// The two SDL_image calls the game makes. On the desktop the library is opened the first
// time one of them runs rather than when the program starts: it brings eight image
// libraries of its own (JPEG, TIFF, WebP and theirs), which cost about two milliseconds of
// every start, and a returning player's first frames need none of them (their pictures are
// kept on disk). The browser build links it as usual. Safe to call from several threads.
class SdlImage {
public:
    // Opens the library now if it is not open yet; false when it cannot be opened. Call it
    // beside other work when pictures are about to be rasterized (a first run).
    static bool Open();
    // IMG_Load: a picture file at its own size; null with SDL's error set on failure.
    static SDL_Surface* Load(const char* file);
    // IMG_LoadSizedSVG_RW: an SVG rasterized at width x height; null with SDL's error set.
    static SDL_Surface* LoadSizedSvg(SDL_RWops* stream, int width, int height);
};

}  // namespace Engine
