#include "engine/backends/sdl/sdl_renderer.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/backends/sdl/pixel_blender.h"
#include "engine/render/corner_mask.h"
#include "platform/log.h"

namespace Engine {

namespace {

Uint8 ToByte(float channel) {
    return static_cast<Uint8>(std::lround(std::clamp(channel, 0.0f, 1.0f) * 255.0f));
}

SDL_Color ToSdl(Color c) {
    return {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)};
}

// The whole-pixel rectangle between two pixel corners, each rounded to the nearest pixel, so
// that neighbouring shapes share their edges without gaps or overlaps.
SDL_Rect WholePixels(Vec2 topLeft, Vec2 bottomRight) {
    const int left = static_cast<int>(std::lround(topLeft.x));
    const int top = static_cast<int>(std::lround(topLeft.y));
    return {left, top, static_cast<int>(std::lround(bottomRight.x)) - left,
            static_cast<int>(std::lround(bottomRight.y)) - top};
}

// Whether every one of `count` RGBA pixels has an alpha of 255.
bool AllOpaque(const std::uint8_t* rgbaPixels, int count) {
    for (int i = 0; i < count; ++i) {
        if (rgbaPixels[static_cast<std::ptrdiff_t>(i) * 4 + 3] != 255) {
            return false;
        }
    }
    return true;
}

SDL_Rect WholePixels(const Rect& pixels) {
    return WholePixels({pixels.x, pixels.y}, {pixels.x + pixels.width, pixels.y + pixels.height});
}

void SetDrawColor(SDL_Renderer* renderer, Color color) {
    const SDL_Color c = ToSdl(color);
    // An opaque fill replaces what is under it; skipping the blend is several times faster
    // in the software renderer and gives the same pixels.
    SDL_SetRenderDrawBlendMode(renderer, c.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(renderer, c.r, c.g, c.b, c.a);
}

void SetTextureTint(SDL_Texture* texture, Color color) {
    const SDL_Color c = ToSdl(color);
    SDL_SetTextureColorMod(texture, c.r, c.g, c.b);
    SDL_SetTextureAlphaMod(texture, c.a);
}

constexpr int QuadIndices[6] = {0, 1, 2, 0, 2, 3};

PixelTint ToTint(Color color) {
    const SDL_Color c = ToSdl(color);
    return {c.r, c.g, c.b, c.a};
}

}  // namespace

SdlRenderer::SdlRenderer(SDL_Renderer* renderer, SDL_Surface* softwareTarget)
    : _renderer(renderer) {
    // Blending straight into the software renderer's own surface needs its pixels at hand
    // and in the one layout PixelBlender writes.
    if (softwareTarget != nullptr && softwareTarget->format->format == SDL_PIXELFORMAT_ARGB8888 &&
        !SDL_MUSTLOCK(softwareTarget)) {
        _target = softwareTarget;
    }
    // The software renderer samples textured triangles a texel off here and there, which
    // drops a column from small glyphs, and copies rectangles exactly and faster; it is told
    // apart by its flags so that glyph runs take the copy path there.
    SDL_RendererInfo info;
    _software =
        SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    RefreshViewport();
}

SdlRenderer::~SdlRenderer() {
    for (auto& [id, entry] : _textures) {
        SDL_DestroyTexture(entry.texture);
    }
    for (auto& [key, entry] : _corners) {
        SDL_DestroyTexture(entry.mask.texture);
    }
    for (auto& [key, shape] : _shapes) {
        SDL_DestroyTexture(shape.texture);
    }
}

void SdlRenderer::RefreshViewport() {
    int width = 0;
    int height = 0;
    if (SDL_GetRendererOutputSize(_renderer, &width, &height) != 0) {
        Platform::Log::Warning(std::string("SDL_GetRendererOutputSize failed: ") + SDL_GetError());
        return;
    }
    _viewport = CanvasViewport(width, height);
}

Vec2 SdlRenderer::SnapToPixel(Vec2 canvas) const {
    const Vec2 pixel = _viewport.CanvasToPixel(canvas);
    return _viewport.PixelToCanvas({std::round(pixel.x), std::round(pixel.y)});
}

void SdlRenderer::BeginFrame(Color clearColor) {
    RefreshViewport();
    _clips.Clear();
    SDL_RenderSetClipRect(_renderer, nullptr);
    // The bars outside the canvas take a darker shade of the background, so the canvas
    // edge stays visible without a hard black frame.
    const Rect canvas = _viewport.CanvasPixels();
    const bool letterboxed = std::lround(canvas.width) < _viewport.PixelWidth() ||
                             std::lround(canvas.height) < _viewport.PixelHeight();
    const Color bars{clearColor.r * 0.8f, clearColor.g * 0.8f, clearColor.b * 0.8f, 1.0f};
    const SDL_Color c = ToSdl(letterboxed ? bars : clearColor);
    SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(_renderer, c.r, c.g, c.b, 255);
    if (_target != nullptr) {
        // SDL clears with streaming stores that leave nothing in the cache, and the frame is
        // drawn over these pixels straight away.
        _putOff.Reset(_target->w, _target->h,
                      0xff000000u | (std::uint32_t{c.r} << 16) | (std::uint32_t{c.g} << 8) | c.b);
        _clearPending = true;
        if (letterboxed) {
            FinishClear();  // the canvas' own background goes over it below
        }
    } else {
        SDL_RenderClear(_renderer);
    }
    if (letterboxed) {
        const SDL_Color fill = ToSdl({clearColor.r, clearColor.g, clearColor.b, 1.0f});
        SDL_SetRenderDrawColor(_renderer, fill.r, fill.g, fill.b, 255);
        const SDL_FRect area{canvas.x, canvas.y, canvas.width, canvas.height};
        SDL_RenderFillRectF(_renderer, &area);
    }
    ApplyClip();
}

void SdlRenderer::FinishClear() {
    if (!_clearPending) {
        return;
    }
    _clearPending = false;
    for (int y = 0; y < _target->h; ++y) {
        _putOff.Finish(TargetRow(y), y);
    }
}

void SdlRenderer::EndFrame() {
    FinishClear();
    if (_clips.Depth() != 0) {
        Platform::Log::Error(
            "A frame ended with clips still pushed; pair every PushClip with PopClip.");
        _clips.Clear();
    }
    SDL_RenderSetClipRect(_renderer, nullptr);
    SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_NONE);
}

void SdlRenderer::ApplyClip() {
    // Nothing is drawn into the letterbox bars, even without a clip of the caller's.
    const Rect canvas{0, 0, CanvasViewport::CanvasWidth, CanvasViewport::CanvasHeight};
    const std::optional<Rect> current = _clips.Current();
    const Rect clip = current ? ClipStack::Intersect(*current, canvas) : canvas;
    const Rect pixels = _viewport.CanvasRectToPixels(clip);
    const int left = static_cast<int>(std::floor(pixels.x));
    const int top = static_cast<int>(std::floor(pixels.y));
    const int right = static_cast<int>(std::ceil(pixels.x + pixels.width));
    const int bottom = static_cast<int>(std::ceil(pixels.y + pixels.height));
    const SDL_Rect r{left, top, std::max(0, right - left), std::max(0, bottom - top)};
    SDL_RenderSetClipRect(_renderer, &r);
    // What SDL clips to: the rectangle within the surface.
    const SDL_Rect surface{0, 0, _viewport.PixelWidth(), _viewport.PixelHeight()};
    if (SDL_IntersectRect(&r, &surface, &_pixelClip) == SDL_FALSE) {
        _pixelClip = {0, 0, 0, 0};
    }
}

void SdlRenderer::PushClip(const Rect& rect) {
    _clips.Push(rect);
    ApplyClip();
}

void SdlRenderer::PopClip() {
    _clips.Pop();
    ApplyClip();
}

SDL_Vertex SdlRenderer::Vertex(Vec2 canvas, Color color, float u, float v) const {
    const Vec2 p = _viewport.CanvasToPixel(canvas);
    return SDL_Vertex{{p.x, p.y}, ToSdl(color), {u, v}};
}

void SdlRenderer::FillRect(const Rect& rect, Color color) {
    if (color.a <= 0.0f) {
        return;
    }
    const Rect p = _viewport.CanvasRectToPixels(rect);
    // Whole pixels, so neighbouring rectangles neither overlap nor leave a seam.
    const float left = std::round(p.x);
    const float top = std::round(p.y);
    const SDL_FRect r{left, top, std::round(p.x + p.width) - left,
                      std::round(p.y + p.height) - top};
    if (_target != nullptr) {
        // The rectangle SDL's software renderer fills for these floats: cut to whole pixels,
        // at least one wide and high.
        const SDL_Rect area{static_cast<int>(r.x), static_cast<int>(r.y),
                            std::max(static_cast<int>(r.w), 1), std::max(static_cast<int>(r.h), 1)};
        SDL_Rect covered;
        const SDL_Color c = ToSdl(color);
        if (_clearPending && c.a == 255 && SDL_IntersectRect(&area, &_pixelClip, &covered) &&
            covered.x == 0 && covered.w == _target->w) {
            // Opaque across the whole width: whatever the rows held or were waiting for, they
            // are this colour now, written when something draws on them.
            const std::uint32_t pixel =
                0xff000000u | (std::uint32_t{c.r} << 16) | (std::uint32_t{c.g} << 8) | c.b;
            _putOff.Put(covered.y, covered.h, pixel);
            return;
        }
        FillAround(area, color, nullptr, nullptr);
        return;
    }
    SetDrawColor(_renderer, color);
    SDL_RenderFillRectF(_renderer, &r);
}

void SdlRenderer::FillRoundedRect(const Rect& rect, float cornerRadius, Color color) {
    if (color.a <= 0.0f) {
        return;
    }
    const SDL_Rect p = WholePixels(_viewport.CanvasRectToPixels(rect));
    const int radius = static_cast<int>(std::lround(cornerRadius * _viewport.Scale()));
    DrawRoundedPixels(p.x, p.y, p.w, p.h, radius, 1.0f, color, nullptr);
}

void SdlRenderer::FillSoftRoundedRect(const Rect& rect, float cornerRadius, float blur, Color color,
                                      const OpaqueCover* cover) {
    if (color.a <= 0.0f) {
        return;
    }
    const SDL_Rect p = WholePixels(_viewport.CanvasRectToPixels(rect));
    const float feather = std::max(1.0f, blur * _viewport.Scale());
    // The blur reaches half its width inside the outline, which needs at least that much
    // corner radius to stay continuous with the solid middle.
    const int radius = std::max(static_cast<int>(std::lround(cornerRadius * _viewport.Scale())),
                                static_cast<int>(std::ceil(feather * 0.5f)));
    if (cover == nullptr) {
        DrawRoundedPixels(p.x, p.y, p.w, p.h, radius, feather, color, nullptr);
        return;
    }
    // The cover is placed as FillRoundedRect places it; its solid cross, a pixel in from its
    // edges so that rounding can never uncover a pixel, is where the shadow is not drawn.
    const SDL_Rect c = WholePixels(_viewport.CanvasRectToPixels(cover->rect));
    const int coverRadius =
        std::clamp(static_cast<int>(std::lround(cover->cornerRadius * _viewport.Scale())), 0,
                   std::max(0, std::min(c.w, c.h) / 2));
    const SolidCross hidden = SolidCross::Of({c.x + 1, c.y + 1, c.w - 2, c.h - 2}, coverRadius);
    DrawRoundedPixels(p.x, p.y, p.w, p.h, radius, feather, color, &hidden);
}

SDL_Texture* SdlRenderer::CornerTexture(int radius, float feather, int& size) {
    const std::pair<int, int> key{radius, static_cast<int>(std::lround(feather * 4.0f))};
    if (const auto found = _corners.find(key); found != _corners.end()) {
        found->second.lastUse = ++_cornerUses;
        size = (found->second.mask.width - 1) / 2;
        return found->second.mask.texture;
    }
    const CornerMask mask(radius, feather);
    const int side = mask.FourCornersSide();
    SDL_Texture* texture = NewTexture(side, side);
    if (texture == nullptr) {
        Platform::Log::Warning(std::string("Could not create a corner texture: ") + SDL_GetError());
        return nullptr;
    }
    // A streaming texture takes the mask straight into its pixels: a large shadow's mask is
    // megabytes at full resolution.
    void* locked = nullptr;
    int pitch = 0;
    if (_target != nullptr && SDL_LockTexture(texture, nullptr, &locked, &pitch) == 0) {
        mask.WriteFourCornersRgba(static_cast<std::uint8_t*>(locked), pitch);
        SDL_UnlockTexture(texture);
    } else {
        SDL_UpdateTexture(texture, nullptr, mask.FourCornersRgba().data(), side * 4);
    }
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    const std::size_t bytes = static_cast<std::size_t>(side) * static_cast<std::size_t>(side) * 4u;
    while (!_corners.empty() && _cornerBytes + bytes > MaxCornerBytes) {
        const auto oldest = std::min_element(
            _corners.begin(), _corners.end(),
            [](const auto& a, const auto& b) { return a.second.lastUse < b.second.lastUse; });
        const Texture& old = oldest->second.mask;
        _cornerBytes -=
            static_cast<std::size_t>(old.width) * static_cast<std::size_t>(old.height) * 4u;
        SDL_DestroyTexture(old.texture);
        _corners.erase(oldest);
    }
    _corners[key] = {{texture, side, side}, ++_cornerUses};
    _cornerBytes += bytes;
    size = mask.Size();
    return texture;
}

const SdlRenderer::Shape* SdlRenderer::ShapeTexture(int width, int height, int radius,
                                                    float feather, Color color) {
    // Large shapes are cheap to draw in pieces compared with their memory.
    if (width * height > 256 * 256) {
        return nullptr;
    }
    const SDL_Color c = ToSdl(color);
    const std::array<std::uint32_t, 5> key{
        static_cast<std::uint32_t>(width), static_cast<std::uint32_t>(height),
        static_cast<std::uint32_t>(radius), static_cast<std::uint32_t>(std::lround(feather * 4.0f)),
        (std::uint32_t{c.r} << 24) | (std::uint32_t{c.g} << 16) | (std::uint32_t{c.b} << 8) | c.a};
    Shape& shape = _shapes[key];
    shape.lastUse = ++_shapeUses;
    if (shape.texture != nullptr) {
        return &shape;
    }
    if (shape.padding == 0) {
        // First time: remember it, and draw in pieces. A size that comes back is worth a
        // texture; one that changes every frame (an animated size) is not.
        shape.padding = -1;
    } else {
        // Blending straight into the surface, the shape is kept nine-sliced: its corners,
        // and one column and one row through its middle, which are the same all along its
        // straight edges and its middle. That is a small fraction of the whole shape's pixels.
        const int padding = static_cast<int>(std::ceil(std::max(feather, 0.5f) * 0.5f));
        const int corner = padding + radius;
        const bool sliced = _target != nullptr && width > 2 * radius && height > 2 * radius;
        const RoundedRectMask mask =
            sliced ? RoundedRectMask::NineSliced(width, height, radius, feather, corner)
                   : RoundedRectMask(width, height, radius, feather);
        std::vector<std::uint8_t> pixels = mask.Rgba();
        for (std::size_t i = 0; i < pixels.size(); i += 4) {
            pixels[i] = c.r;
            pixels[i + 1] = c.g;
            pixels[i + 2] = c.b;
            pixels[i + 3] = static_cast<std::uint8_t>((pixels[i + 3] * c.a + 127) / 255);
        }
        const int textureWidth = mask.Width();
        const int textureHeight = mask.Height();
        SDL_Texture* texture = NewTexture(textureWidth, textureHeight);
        if (texture != nullptr) {
            SDL_UpdateTexture(texture, nullptr, pixels.data(), textureWidth * 4);
            SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
            shape.texture = texture;
            shape.padding = mask.Padding();
            shape.sliceCorner = sliced ? corner : 0;
            shape.bytes = pixels.size();
            _shapeBytes += shape.bytes;
        }
    }
    // The shape just asked for is the most recently used, so it goes last.
    while (_shapes.size() > 1 && (_shapes.size() > MaxShapes || _shapeBytes > MaxShapeBytes)) {
        auto oldest = std::min_element(
            _shapes.begin(), _shapes.end(),
            [](const auto& a, const auto& b) { return a.second.lastUse < b.second.lastUse; });
        SDL_DestroyTexture(oldest->second.texture);
        _shapeBytes -= oldest->second.bytes;
        _shapes.erase(oldest);
    }
    const auto found = _shapes.find(key);
    return found != _shapes.end() && found->second.texture != nullptr ? &found->second : nullptr;
}

SdlRenderer::SolidCross SdlRenderer::SolidCross::Of(SDL_Rect rect, int radius) {
    if (rect.w <= 0 || rect.h <= 0) {
        return {};
    }
    radius = std::clamp(radius, 0, std::min(rect.w, rect.h) / 2);
    return {{SDL_Rect{rect.x + radius, rect.y, rect.w - 2 * radius, rect.h},
             SDL_Rect{rect.x, rect.y + radius, rect.w, rect.h - 2 * radius}}};
}

void SdlRenderer::SubtractHoles(const SDL_Rect& area, const SolidCross* first,
                                const SolidCross* second) {
    _pieces.clear();
    if (area.w <= 0 || area.h <= 0) {
        return;
    }
    _pieces.push_back(area);
    for (const SolidCross* cross : {first, second}) {
        if (cross == nullptr) {
            continue;
        }
        for (const SDL_Rect& hole : cross->arms) {
            if (hole.w <= 0 || hole.h <= 0) {
                continue;
            }
            const std::size_t count = _pieces.size();
            for (std::size_t i = 0; i < count; ++i) {
                const SDL_Rect piece = _pieces[i];
                SDL_Rect overlap;
                if (SDL_IntersectRect(&piece, &hole, &overlap) == SDL_FALSE) {
                    _pieces.push_back(piece);
                    continue;
                }
                // What is left of the piece around the overlap: full-width bands above and
                // below it, and the parts left and right of it between those bands.
                const int pieceBottom = piece.y + piece.h;
                const int overlapBottom = overlap.y + overlap.h;
                const SDL_Rect around[4] = {
                    {piece.x, piece.y, piece.w, overlap.y - piece.y},
                    {piece.x, overlapBottom, piece.w, pieceBottom - overlapBottom},
                    {piece.x, overlap.y, overlap.x - piece.x, overlap.h},
                    {overlap.x + overlap.w, overlap.y, piece.x + piece.w - overlap.x - overlap.w,
                     overlap.h}};
                for (const SDL_Rect& part : around) {
                    if (part.w > 0 && part.h > 0) {
                        _pieces.push_back(part);
                    }
                }
            }
            _pieces.erase(_pieces.begin(), _pieces.begin() + static_cast<std::ptrdiff_t>(count));
        }
    }
}

void SdlRenderer::CopyAround(SDL_Texture* texture, PixelTint tint, const SDL_Rect& source,
                             const SDL_Rect& destination, const SolidCross* first,
                             const SolidCross* second, bool slice) {
    if (destination.w <= 0 || destination.h <= 0) {
        return;
    }
    if (first == nullptr && second == nullptr) {
        Copy(texture, tint, source, destination, slice);
        return;
    }
    SubtractHoles(destination, first, second);
    for (const SDL_Rect& piece : _pieces) {
        // A side copied one to one keeps its offset into the source; a side stretched from a
        // single texel keeps that texel, so every part samples what the whole copy would.
        const SDL_Rect from{
            source.w == destination.w ? source.x + piece.x - destination.x : source.x,
            source.h == destination.h ? source.y + piece.y - destination.y : source.y,
            source.w == destination.w ? piece.w : source.w,
            source.h == destination.h ? piece.h : source.h};
        Copy(texture, tint, from, piece, slice);
    }
}

void SdlRenderer::FillAround(const SDL_Rect& area, Color color, const SolidCross* first,
                             const SolidCross* second) {
    if (area.w <= 0 || area.h <= 0) {
        return;
    }
    SubtractHoles(area, first, second);
    if (_pieces.empty()) {
        return;
    }
    if (_target == nullptr) {
        SetDrawColor(_renderer, color);
        SDL_RenderFillRects(_renderer, _pieces.data(), static_cast<int>(_pieces.size()));
        return;
    }
    const PixelTint tint = ToTint(color);
    for (const SDL_Rect& piece : _pieces) {
        SDL_Rect clipped;
        if (SDL_IntersectRect(&piece, &_pixelClip, &clipped) == SDL_FALSE) {
            continue;
        }
        for (int row = clipped.y; row < clipped.y + clipped.h; ++row) {
            if (_clearPending) {
                // An opaque fill replaces what is under it: its pixels need no put-off colour.
                if (tint.a == 255) {
                    _putOff.Replace(TargetRow(row), row, clipped.x, clipped.w);
                } else {
                    _putOff.Ready(TargetRow(row), row, clipped.x, clipped.w);
                }
            }
            std::uint32_t* pixels = TargetRow(row) + clipped.x;
            if (tint.a == 255) {
                // An opaque fill replaces what is under it, as SDL's unblended fill does.
                std::fill_n(pixels, clipped.w,
                            0xff000000u | (std::uint32_t{tint.r} << 16) |
                                (std::uint32_t{tint.g} << 8) | tint.b);
            } else {
                PixelBlender::BlendFill(tint, pixels, clipped.w);
            }
        }
    }
}

std::uint32_t* SdlRenderer::TargetRow(int y) const {
    return reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(_target->pixels) +
                                            static_cast<std::ptrdiff_t>(y) * _target->pitch);
}

SDL_Texture* SdlRenderer::NewTexture(int width, int height) {
    // Streaming textures of the software renderer hand out their pixels, which the blender
    // reads; others are static.
    return SDL_CreateTexture(
        _renderer, SDL_PIXELFORMAT_RGBA32,
        _target != nullptr ? SDL_TEXTUREACCESS_STREAMING : SDL_TEXTUREACCESS_STATIC, width, height);
}

PixelSurface SdlRenderer::TargetSurface() {
    return {static_cast<std::uint32_t*>(_target->pixels),
            _target->pitch / 4,
            _pixelClip.x,
            _pixelClip.y,
            _pixelClip.x + _pixelClip.w,
            _pixelClip.y + _pixelClip.h,
            _clearPending ? &_putOff : nullptr};
}

bool SdlRenderer::Stretch(SDL_Texture* texture, PixelTint tint, const SDL_Rect& source,
                          const SDL_Rect& destination) {
    int width = 0;
    int height = 0;
    void* pixels = nullptr;
    int pitch = 0;
    if (SDL_QueryTexture(texture, nullptr, nullptr, &width, &height) != 0 ||
        SDL_LockTexture(texture, nullptr, &pixels, &pitch) != 0) {
        return false;
    }
    SDL_UnlockTexture(texture);  // the software renderer's pixels stay where they are
    const SDL_Rect whole{0, 0, width, height};
    SDL_Rect inside;
    if (SDL_IntersectRect(&source, &whole, &inside) == SDL_TRUE) {
        _stretcher.Draw({static_cast<const std::uint32_t*>(pixels), pitch / 4, inside.x, inside.y,
                         inside.w, inside.h},
                        {destination.x, destination.y, destination.w, destination.h}, tint,
                        TargetSurface());
    }
    return true;
}

void SdlRenderer::DrawTurned(const Quad& destination, const TexelRect& source, Color tint) {
    const Vec2 corners[4] = {_viewport.CanvasToPixel(destination.bottomLeft),
                             _viewport.CanvasToPixel(destination.topLeft),
                             _viewport.CanvasToPixel(destination.topRight),
                             _viewport.CanvasToPixel(destination.bottomRight)};
    _rasterizer.Draw(corners, source, ToTint(tint), TargetSurface());
}

void SdlRenderer::Copy(SDL_Texture* texture, PixelTint tint, const SDL_Rect& source,
                       const SDL_Rect& destination, bool slice, bool opaque) {
    if (destination.w <= 0 || destination.h <= 0) {
        return;
    }
    // The blender does copies at their own size and stretches of a single texel; SDL does
    // any other scaling.
    const bool sameWidth = source.w == destination.w;
    const bool sameHeight = source.h == destination.h;
    void* pixels = nullptr;
    int pitch = 0;
    const bool scaled = (!sameWidth && source.w != 1) || (!sameHeight && source.h != 1);
    if (_target != nullptr && scaled && Stretch(texture, tint, source, destination)) {
        return;
    }
    if (_target == nullptr || source.w <= 0 || source.h <= 0 || scaled ||
        SDL_LockTexture(texture, nullptr, &pixels, &pitch) != 0) {
        if (_target != nullptr) {
            FinishClear();
        }
        SDL_SetTextureColorMod(texture, tint.r, tint.g, tint.b);
        SDL_SetTextureAlphaMod(texture, tint.a);
        SDL_RenderCopy(_renderer, texture, &source, &destination);
        return;
    }
    SDL_UnlockTexture(texture);  // the software renderer's pixels stay where they are
    SDL_Rect clipped;
    if (SDL_IntersectRect(&destination, &_pixelClip, &clipped) == SDL_FALSE) {
        return;
    }
    const bool stretched = !sameWidth || !sameHeight;
    // An opaque picture copied at its own size, untinted, replaces the pixels under it.
    const bool replaces = !slice && !stretched && tint.IsNone() && opaque;
    for (int row = clipped.y; row < clipped.y + clipped.h; ++row) {
        const int sourceRow = sameHeight ? source.y + row - destination.y : source.y;
        const auto* from =
            reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(pixels) +
                                                   static_cast<std::ptrdiff_t>(sourceRow) * pitch) +
            (sameWidth ? source.x + clipped.x - destination.x : source.x);
        if (_clearPending) {
            if (replaces) {
                _putOff.Replace(TargetRow(row), row, clipped.x, clipped.w);
            } else {
                _putOff.Ready(TargetRow(row), row, clipped.x, clipped.w);
            }
        }
        std::uint32_t* to = TargetRow(row) + clipped.x;
        if (slice && tint.IsNone()) {
            // A slice stands for part of a shape copied at its own size.
            if (sameWidth) {
                PixelBlender::BlendUnmodulated(from, to, clipped.w);
            } else {
                PixelBlender::BlendUnmodulatedRepeated(*from, to, clipped.w);
            }
        } else if (!sameWidth) {
            PixelBlender::BlendRepeated(*from, to, clipped.w, tint);
        } else if (stretched || !tint.IsNone()) {
            PixelBlender::BlendModulated(from, to, clipped.w, tint);
        } else if (opaque) {
            PixelBlender::CopyOpaque(from, to, clipped.w);
        } else {
            PixelBlender::BlendUnmodulated(from, to, clipped.w);
        }
    }
}

void SdlRenderer::DrawRoundedPixels(int x, int y, int width, int height, int radius, float feather,
                                    Color color, const SolidCross* hidden) {
    if (width <= 0 || height <= 0) {
        return;
    }
    radius = std::clamp(radius, 0, std::min(width, height) / 2);
    // A crisp opaque shape is solid over its whole cross (its corners' coverage is only
    // partial): that is filled without blending, which the software renderer does several
    // times faster and to the same pixels, and only the corners are blended.
    const bool opaque = ToSdl(color).a == 255 && feather <= 1.0f;
    const SolidCross solid = opaque ? SolidCross::Of({x, y, width, height}, radius) : SolidCross{};
    const SolidCross* own = opaque ? &solid : nullptr;
    const auto fillSolid = [&] {
        if (own != nullptr) {
            SetDrawColor(_renderer, color);
            const SDL_Rect arms[3] = {
                solid.arms[0],
                {x, y + radius, radius, height - 2 * radius},
                {x + width - radius, y + radius, radius, height - 2 * radius}};
            for (const SDL_Rect& arm : arms) {
                FillAround(arm, color, hidden, nullptr);
            }
        }
    };
    if (radius > 0) {
        if (const Shape* shape = ShapeTexture(width, height, radius, feather, color)) {
            const SDL_Rect target{x - shape->padding, y - shape->padding,
                                  width + 2 * shape->padding, height + 2 * shape->padding};
            if (shape->sliceCorner == 0) {
                CopyAround(shape->texture, PixelTint{}, {0, 0, target.w, target.h}, target, hidden,
                           own);
            } else {
                // The nine slices, their middles stretched; each piece blends as the whole
                // shape copied at its own size would.
                const int k = shape->sliceCorner;
                const int xs[4] = {target.x, target.x + k, target.x + target.w - k,
                                   target.x + target.w};
                const int ys[4] = {target.y, target.y + k, target.y + target.h - k,
                                   target.y + target.h};
                const int from[4] = {0, k, k + 1, 2 * k + 1};
                for (int j = 0; j < 3; ++j) {
                    for (int i = 0; i < 3; ++i) {
                        CopyAround(shape->texture, PixelTint{},
                                   {from[i], from[j], from[i + 1] - from[i], from[j + 1] - from[j]},
                                   {xs[i], ys[j], xs[i + 1] - xs[i], ys[j + 1] - ys[j]}, hidden,
                                   own, true);
                    }
                }
            }
            fillSolid();
            return;
        }
    }
    int n = 0;
    SDL_Texture* corners = radius > 0 ? CornerTexture(radius, feather, n) : nullptr;
    if (corners == nullptr) {
        FillAround({x, y, width, height}, color, hidden, nullptr);
        return;
    }
    const PixelTint tint = ToTint(color);
    const int innerLeft = x + radius;
    const int innerTop = y + radius;
    const int innerRight = x + width - radius;
    const int innerBottom = y + height - radius;
    const int innerWidth = innerRight - innerLeft;
    const int innerHeight = innerBottom - innerTop;
    // Pieces of the four-corner mask: the quadrants are corners, the middle row and column
    // straight edges, stretched along the sides.
    const auto copy = [&](SDL_Rect source, SDL_Rect destination) {
        CopyAround(corners, tint, source, destination, hidden, own);
    };
    const int far = n + 1;  // first row or column past the middle
    copy({0, 0, n, n}, {innerLeft - n, innerTop - n, n, n});
    copy({far, 0, n, n}, {innerRight, innerTop - n, n, n});
    copy({0, far, n, n}, {innerLeft - n, innerBottom, n, n});
    copy({far, far, n, n}, {innerRight, innerBottom, n, n});
    copy({n, 0, 1, n}, {innerLeft, innerTop - n, innerWidth, n});
    copy({n, far, 1, n}, {innerLeft, innerBottom, innerWidth, n});
    copy({0, n, n, 1}, {innerLeft - n, innerTop, n, innerHeight});
    copy({far, n, n, 1}, {innerRight, innerTop, n, innerHeight});
    if (own != nullptr) {
        fillSolid();
    } else if (innerWidth > 0 && innerHeight > 0) {
        FillAround({innerLeft, innerTop, innerWidth, innerHeight}, color, hidden, nullptr);
    }
}

void SdlRenderer::FillQuad(const Quad& quad, Color color) {
    if (color.a <= 0.0f) {
        return;
    }
    if (quad.IsAxisAligned()) {
        FillRect({quad.bottomLeft.x, quad.bottomLeft.y, quad.bottomRight.x - quad.bottomLeft.x,
                  quad.topLeft.y - quad.bottomLeft.y},
                 color);
        return;
    }
    if (_target != nullptr) {
        // One white texel tinted is the colour itself, blended as a fill is.
        static const std::uint32_t white = 0xffffffffu;
        DrawTurned(quad, {&white, 1, 0, 0, 1, 1}, color);
        return;
    }
    const SDL_Vertex vertices[4] = {
        Vertex(quad.bottomLeft, color, 0, 0), Vertex(quad.topLeft, color, 0, 0),
        Vertex(quad.topRight, color, 0, 0), Vertex(quad.bottomRight, color, 0, 0)};
    // Untextured triangles take the draw blend mode, which an opaque fill before may have
    // left off: a fading piece would be drawn opaque.
    SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_BLEND);
    SDL_RenderGeometry(_renderer, nullptr, vertices, 4, QuadIndices, 6);
}

void SdlRenderer::FillQuads(std::span<const SolidQuad> quads) {
    if (_target == nullptr) {
        Renderer::FillQuads(quads);  // SDL's geometry, quad by quad
        return;
    }
    // Turned quads are rasterized together; an upright one, filled as a rectangle, first
    // draws the ones before it, so that overlapping pieces blend in the order given.
    const auto drawRun = [this] {
        _rasterizer.FillSolid(_solidRun, TargetSurface());
        _solidRun.clear();
    };
    _solidRun.clear();
    for (const SolidQuad& piece : quads) {
        if (piece.color.a <= 0.0f) {
            continue;
        }
        if (piece.quad.IsAxisAligned()) {
            drawRun();
            FillQuad(piece.quad, piece.color);
            continue;
        }
        const Quad& quad = piece.quad;
        _solidRun.push_back(
            {{_viewport.CanvasToPixel(quad.bottomLeft), _viewport.CanvasToPixel(quad.topLeft),
              _viewport.CanvasToPixel(quad.topRight), _viewport.CanvasToPixel(quad.bottomRight)},
             ToTint(piece.color)});
    }
    drawRun();
}

void SdlRenderer::DrawTexture(TextureId texture, const Quad& destination, Color tint,
                              const Rect* sourcePixels) {
    const auto found = _textures.find(texture.value);
    if (found == _textures.end() || tint.a <= 0.0f) {
        return;
    }
    const Texture& entry = found->second;
    const Rect source = sourcePixels ? *sourcePixels
                                     : Rect{0, 0, static_cast<float>(entry.width),
                                            static_cast<float>(entry.height)};
    if (destination.IsAxisAligned()) {
        const Vec2 topLeft = _viewport.CanvasToPixel(destination.topLeft);
        const Vec2 bottomRight = _viewport.CanvasToPixel(destination.bottomRight);
        const SDL_FRect target{topLeft.x, topLeft.y, bottomRight.x - topLeft.x,
                               bottomRight.y - topLeft.y};
        const SDL_Rect from{static_cast<int>(source.x), static_cast<int>(source.y),
                            static_cast<int>(source.width), static_cast<int>(source.height)};
        // The software renderer cuts the target to whole pixels; at the picture's own size
        // that is a copy the blender does.
        const SDL_Rect whole{static_cast<int>(target.x), static_cast<int>(target.y),
                             static_cast<int>(target.w), static_cast<int>(target.h)};
        if (_target != nullptr && whole.w == from.w && whole.h == from.h && from.x >= 0 &&
            from.y >= 0 && from.x + from.w <= entry.width && from.y + from.h <= entry.height) {
            Copy(entry.texture, ToTint(tint), from, whole, false, entry.opaque);
            return;
        }
        // A whole picture made for this size can come out a pixel off it where the target's
        // edges fall on fractions; it is copied at its own size, centred on the target, which
        // is sharper and much cheaper than a stretch by one pixel.
        const bool wholePicture =
            from.x == 0 && from.y == 0 && from.w == entry.width && from.h == entry.height;
        if (_target != nullptr && wholePicture && std::abs(whole.w - from.w) <= 1 &&
            std::abs(whole.h - from.h) <= 1) {
            const SDL_Rect centred{static_cast<int>(std::lround(
                                       target.x + (target.w - static_cast<float>(from.w)) * 0.5f)),
                                   static_cast<int>(std::lround(
                                       target.y + (target.h - static_cast<float>(from.h)) * 0.5f)),
                                   from.w, from.h};
            Copy(entry.texture, ToTint(tint), from, centred, false, entry.opaque);
            return;
        }
        if (_target != nullptr && Stretch(entry.texture, ToTint(tint), from, whole)) {
            return;
        }
        if (_target != nullptr) {
            FinishClear();
        }
        SetTextureTint(entry.texture, tint);
        SDL_RenderCopyF(_renderer, entry.texture, &from, &target);
        return;
    }
    TexturedQuad quad{destination, source, tint};
    DrawTexturedQuads(texture, std::span<const TexturedQuad>(&quad, 1));
}

void SdlRenderer::DrawTexturedQuads(TextureId texture, std::span<const TexturedQuad> quads) {
    const auto found = _textures.find(texture.value);
    if (found == _textures.end() || quads.empty()) {
        return;
    }
    const Texture& entry = found->second;
    void* pixels = nullptr;
    int pitch = 0;
    if (_target != nullptr && SDL_LockTexture(entry.texture, nullptr, &pixels, &pitch) == 0) {
        // Upright quads are copies; turned ones (particles, a turning needle) are rasterized
        // here, several times faster than the software renderer's triangles, in the batch's
        // order.
        SDL_UnlockTexture(entry.texture);  // the software renderer's pixels stay where they are
        for (const TexturedQuad& quad : quads) {
            const SDL_Rect from{static_cast<int>(quad.sourcePixels.x),
                                static_cast<int>(quad.sourcePixels.y),
                                static_cast<int>(quad.sourcePixels.width),
                                static_cast<int>(quad.sourcePixels.height)};
            if (quad.destination.IsAxisAligned()) {
                Copy(entry.texture, ToTint(quad.color), from,
                     WholePixels(_viewport.CanvasToPixel(quad.destination.topLeft),
                                 _viewport.CanvasToPixel(quad.destination.bottomRight)));
                continue;
            }
            SDL_Rect inside;
            const SDL_Rect whole{0, 0, entry.width, entry.height};
            if (SDL_IntersectRect(&from, &whole, &inside) == SDL_TRUE) {
                DrawTurned(quad.destination,
                           {static_cast<const std::uint32_t*>(pixels), pitch / 4, inside.x,
                            inside.y, inside.w, inside.h},
                           quad.color);
            }
        }
        return;
    }
    if (_software && std::all_of(quads.begin(), quads.end(), [](const TexturedQuad& q) {
            return q.destination.IsAxisAligned();
        })) {
        // The software renderer copies upright rectangles much faster than it fills
        // triangles, so glyph runs take that path there.
        // Its copies take whole-pixel rectangles and cut the fractions off, so a glyph placed
        // on a pixel corner that is a hair short of it in floats would land a pixel left and
        // be squeezed a column narrower. The corners are rounded to the nearest pixel here.
        for (const TexturedQuad& quad : quads) {
            const SDL_Rect target =
                WholePixels(_viewport.CanvasToPixel(quad.destination.topLeft),
                            _viewport.CanvasToPixel(quad.destination.bottomRight));
            const SDL_Rect from{static_cast<int>(quad.sourcePixels.x),
                                static_cast<int>(quad.sourcePixels.y),
                                static_cast<int>(quad.sourcePixels.width),
                                static_cast<int>(quad.sourcePixels.height)};
            Copy(entry.texture, ToTint(quad.color), from, target);
        }
        return;
    }
    const float inverseWidth = 1.0f / static_cast<float>(entry.width);
    const float inverseHeight = 1.0f / static_cast<float>(entry.height);
    _vertices.clear();
    _indices.clear();
    for (const TexturedQuad& quad : quads) {
        const float u0 = quad.sourcePixels.x * inverseWidth;
        const float v0 = quad.sourcePixels.y * inverseHeight;
        const float u1 = (quad.sourcePixels.x + quad.sourcePixels.width) * inverseWidth;
        const float v1 = (quad.sourcePixels.y + quad.sourcePixels.height) * inverseHeight;
        const int base = static_cast<int>(_vertices.size());
        _vertices.push_back(Vertex(quad.destination.bottomLeft, quad.color, u0, v1));
        _vertices.push_back(Vertex(quad.destination.topLeft, quad.color, u0, v0));
        _vertices.push_back(Vertex(quad.destination.topRight, quad.color, u1, v0));
        _vertices.push_back(Vertex(quad.destination.bottomRight, quad.color, u1, v1));
        for (const int index : QuadIndices) {
            _indices.push_back(base + index);
        }
    }
    if (_target != nullptr) {
        FinishClear();
    }
    SDL_SetTextureColorMod(entry.texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(entry.texture, 255);
    SDL_RenderGeometry(_renderer, entry.texture, _vertices.data(),
                       static_cast<int>(_vertices.size()), _indices.data(),
                       static_cast<int>(_indices.size()));
}

TextureId SdlRenderer::CreateTexture(int width, int height, const std::uint8_t* rgbaPixels) {
    if (width <= 0 || height <= 0) {
        return {};
    }
    SDL_Texture* texture = NewTexture(width, height);
    if (texture == nullptr) {
        Platform::Log::Warning(std::string("Could not create a texture: ") + SDL_GetError());
        return {};
    }
    if (rgbaPixels != nullptr) {
        SDL_UpdateTexture(texture, nullptr, rgbaPixels, width * 4);
    }
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    const TextureId id{_nextTexture++};
    _textures[id.value] = {texture, width, height,
                           rgbaPixels != nullptr && AllOpaque(rgbaPixels, width * height)};
    return id;
}

bool SdlRenderer::UpdateTexture(TextureId texture, int x, int y, int width, int height,
                                const std::uint8_t* rgbaPixels) {
    const auto found = _textures.find(texture.value);
    if (found == _textures.end() || x < 0 || y < 0 || width <= 0 || height <= 0 ||
        x + width > found->second.width || y + height > found->second.height) {
        return false;
    }
    const SDL_Rect area{x, y, width, height};
    found->second.opaque = found->second.opaque && AllOpaque(rgbaPixels, width * height);
    return SDL_UpdateTexture(found->second.texture, &area, rgbaPixels, width * 4) == 0;
}

void SdlRenderer::DestroyTexture(TextureId texture) {
    const auto found = _textures.find(texture.value);
    if (found != _textures.end()) {
        SDL_DestroyTexture(found->second.texture);
        _textures.erase(found);
    }
}

}  // namespace Engine
