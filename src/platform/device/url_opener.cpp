#include "platform/device/url_opener.h"

#include <SDL.h>

namespace Platform {

bool UrlOpener::Open(const std::string& url) {
    return SDL_OpenURL(url.c_str()) == 0;
}

}  // namespace Platform
