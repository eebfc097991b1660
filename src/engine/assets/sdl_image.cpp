#include "engine/assets/sdl_image.h"

#include <SDL_image.h>

#if !defined(__EMSCRIPTEN__)
#include <dlfcn.h>

#include <mutex>
#include <string>
#endif

namespace Engine {

#if defined(__EMSCRIPTEN__)

bool SdlImage::Open() {
    return true;
}

SDL_Surface* SdlImage::Load(const char* file) {
    return IMG_Load(file);
}

SDL_Surface* SdlImage::LoadSizedSvg(SDL_RWops* stream, int width, int height) {
    return IMG_LoadSizedSVG_RW(stream, width, height);
}

#else

namespace {

// The library's entry points, found once; both null when it could not be opened.
struct Entries {
    decltype(&IMG_Load) load = nullptr;
    decltype(&IMG_LoadSizedSVG_RW) loadSizedSvg = nullptr;
    std::string error;  // why it could not be opened
};

const Entries& Opened() {
    static Entries entries;
    static std::once_flag once;
    std::call_once(once, [] {
        // The name the linker would have recorded (SDL_image 2's soname); kept for the whole
        // run, like a linked library.
        void* library = dlopen("libSDL2_image-2.0.so.0", RTLD_NOW | RTLD_LOCAL);
        if (library == nullptr) {
            const char* why = dlerror();
            entries.error = std::string("SDL_image could not be opened: ") +
                            (why != nullptr ? why : "unknown error");
            return;
        }
        entries.load = reinterpret_cast<decltype(&IMG_Load)>(dlsym(library, "IMG_Load"));
        entries.loadSizedSvg =
            reinterpret_cast<decltype(&IMG_LoadSizedSVG_RW)>(dlsym(library, "IMG_LoadSizedSVG_RW"));
        if (entries.load == nullptr || entries.loadSizedSvg == nullptr) {
            entries.load = nullptr;
            entries.loadSizedSvg = nullptr;
            entries.error = "SDL_image has no IMG_Load or IMG_LoadSizedSVG_RW";
        }
    });
    return entries;
}

}  // namespace

bool SdlImage::Open() {
    return Opened().load != nullptr;
}

SDL_Surface* SdlImage::Load(const char* file) {
    const Entries& entries = Opened();
    if (entries.load == nullptr) {
        SDL_SetError("%s", entries.error.c_str());
        return nullptr;
    }
    return entries.load(file);
}

SDL_Surface* SdlImage::LoadSizedSvg(SDL_RWops* stream, int width, int height) {
    const Entries& entries = Opened();
    if (entries.loadSizedSvg == nullptr) {
        SDL_SetError("%s", entries.error.c_str());
        return nullptr;
    }
    return entries.loadSizedSvg(stream, width, height);
}

#endif

}  // namespace Engine
