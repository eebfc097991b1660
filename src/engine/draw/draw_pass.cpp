#include "engine/draw/draw_pass.h"

#include <algorithm>
#include <cmath>

#include "engine/assets/picture_cache.h"
#include "engine/core/engine_loop.h"
#include "engine/core/node.h"
#include "engine/draw/dry_run_renderer.h"
#include "engine/render/drawable.h"
#include "engine/render/sorting_layers.h"
#include "engine/text/default_font.h"
#include "engine/text/glyph_atlas.h"
#include "engine/text/text_drawing.h"
#include "engine/ui/image.h"
#include "platform/log.h"

namespace Engine {

namespace {

Quad MapRect(const Affine2& map, const Rect& r) {
    return MapQuad(map, Quad::FromRect(r));
}

bool IsUpright(const Affine2& map) {
    return map.b == 0.0f && map.c == 0.0f && map.a > 0.0f && map.d > 0.0f;
}

}  // namespace

DrawPass::DrawPass(Renderer& renderer, GlyphAtlas* glyphs, PictureCache* pictures)
    : _renderer(renderer), _glyphs(glyphs), _pictures(pictures) {
    const std::uint8_t white[4] = {255, 255, 255, 255};
    _white = _renderer.CreateTexture(1, 1, white);
}

DrawPass::~DrawPass() {
    _renderer.DestroyTexture(_white);
}

Connection DrawPass::AttachTo(EngineLoop& loop) {
    return loop.DrawPhase.Connect([this, &loop] { Draw(loop.Root()); });
}

bool DrawPass::Collect(Node& node, const DrawState& state) {
    if (state.alpha <= 0.0f) {
        return false;  // a fully transparent group hides its whole subtree
    }
    for (std::size_t i = 0; i < node.ComponentCount(); ++i) {
        const Component& component = node.ComponentAt(i);
        if (!component.IsEnabled()) {
            continue;
        }
        if (dynamic_cast<const Image*>(&component) != nullptr) {
            _items.push_back({state.layer, state.order, Kind::Image, &component, state.localToWorld,
                              state.alpha, state.clip});
        } else if (dynamic_cast<const Text*>(&component) != nullptr) {
            _items.push_back({state.layer, state.order, Kind::Text, &component, state.localToWorld,
                              state.alpha, state.clip});
        } else if (const auto* drawable = dynamic_cast<const Drawable*>(&component)) {
            const std::string& own = drawable->SortingLayerName();
            const int itemLayer = own.empty() ? state.layer : SortingLayers::IndexOf(own);
            _items.push_back({itemLayer, state.order, Kind::Drawable, &component,
                              state.localToWorld, state.alpha, state.clip});
        }
    }
    return true;
}

void DrawPass::Draw(Node& root) {
    ++_frame;
    if (_pictures != nullptr) {
        _pictures->NextFrame();
    }
    if (_glyphs != nullptr) {
        _glyphs->ReleaseOldPages();
    }
    _items.clear();
    _order.Walk(root, [this](Node& node, const DrawState& state) { return Collect(node, state); });
    std::stable_sort(_items.begin(), _items.end(), [](const Item& a, const Item& b) {
        return a.layer != b.layer ? a.layer < b.layer : a.order < b.order;
    });

    if (_pictures != nullptr && ShowsOtherComponents()) {
        // A frame that shows components the last one did not (a new scene, a panel coming
        // in) is walked once without drawing first: the pictures it needs are then made
        // side by side instead of one after the other as the drawing reaches them.
        DryRunRenderer dryRun(_renderer);
        _pictures->BeginPrefetch();
        DrawItems(dryRun, nullptr);
        _pictures->FinishPrefetch();
    }
    _renderer.BeginFrame(_clearColor);
    DrawItems(_renderer, _glyphs);
    _renderer.EndFrame();
    _lastItemCount = static_cast<int>(_items.size());
    // Layouts of texts that were not drawn this frame (hidden or destroyed) are let go.
    std::erase_if(_texts, [this](const auto& entry) { return entry.second.frame != _frame; });
}

bool DrawPass::ShowsOtherComponents() {
    // FNV-1a over the drawn components, in drawing order.
    std::uint64_t hash = 14695981039346656037ull;
    for (const Item& item : _items) {
        hash = (hash ^ reinterpret_cast<std::uintptr_t>(item.component)) * 1099511628211ull;
    }
    const bool other = _frame == 1 || hash != _drawnComponents;
    _drawnComponents = hash;
    return other;
}

void DrawPass::DrawItems(Renderer& renderer, GlyphAtlas* glyphs) {
    int currentClip = -1;
    for (const Item& item : _items) {
        if (item.clip != currentClip) {
            if (currentClip >= 0) {
                renderer.PopClip();
            }
            if (item.clip >= 0) {
                renderer.PushClip(_order.Clips()[static_cast<std::size_t>(item.clip)]);
            }
            currentClip = item.clip;
        }
        switch (item.kind) {
            case Kind::Image:
                DrawImage(renderer, static_cast<const Image&>(*item.component), item.localToWorld,
                          item.alpha);
                break;
            case Kind::Text:
                DrawText(renderer, glyphs, static_cast<const Text&>(*item.component),
                         item.localToWorld, item.alpha);
                break;
            case Kind::Drawable: {
                DrawContext context{renderer,          glyphs,    _pictures, _white,
                                    item.localToWorld, item.alpha};
                dynamic_cast<const Drawable&>(*item.component).Draw(context);
                break;
            }
        }
    }
    if (currentClip >= 0) {
        renderer.PopClip();
    }
}

void DrawPass::DrawImage(Renderer& renderer, const Image& image, const Affine2& map, float alpha) {
    Color color = image.GetColor();
    color.a *= alpha;
    if (color.a <= 0.0f) {
        return;
    }
    const Rect local = image.Transform().LocalRect();
    const float scale = std::sqrt(std::abs(map.Determinant()));
    if (!image.HasPicture()) {
        if (IsUpright(map)) {
            const Rect world = MapRect(map, local).Bounds();
            if (image.CornerRadius() > 0.0f) {
                renderer.FillRoundedRect(world, image.CornerRadius() * scale, color);
            } else {
                renderer.FillRect(world, color);
            }
        } else {
            renderer.FillQuad(MapRect(map, local), color);
        }
        return;
    }
    if (_pictures == nullptr) {
        return;
    }
    const auto [naturalWidth, naturalHeight] = _pictures->NaturalSize(image.Picture());
    const Rect area =
        image.DrawRect(static_cast<float>(naturalWidth), static_cast<float>(naturalHeight));
    const float pixelsPerLocal = scale * renderer.PixelsPerCanvasUnit();
    const NineSlice& borders = image.Borders();
    if (borders.IsEmpty() || naturalWidth <= 0 || naturalHeight <= 0) {
        // Asked for at its nearest whole size on screen: once that size holds, the picture is
        // made at it and copied pixel for pixel.
        const Picture* picture = _pictures->Get(
            image.Picture(), static_cast<int>(std::lround(area.width * pixelsPerLocal)),
            static_cast<int>(std::lround(area.height * pixelsPerLocal)));
        if (picture != nullptr) {
            renderer.DrawTexture(picture->texture, MapRect(map, area), color);
        }
        return;
    }
    // Nine-slice: the picture is rasterized at its own size on screen, its corners drawn one
    // canvas unit per picture pixel, its edges and middle stretched.
    const Picture* picture =
        _pictures->Get(image.Picture(), static_cast<int>(std::ceil(naturalWidth * pixelsPerLocal)),
                       static_cast<int>(std::ceil(naturalHeight * pixelsPerLocal)));
    if (picture == nullptr) {
        return;
    }
    const float kx = static_cast<float>(picture->width) / static_cast<float>(naturalWidth);
    const float ky = static_cast<float>(picture->height) / static_cast<float>(naturalHeight);
    const float w = static_cast<float>(picture->width);
    const float h = static_cast<float>(picture->height);
    const float xs[4] = {area.x, area.x + borders.left, area.x + area.width - borders.right,
                         area.x + area.width};
    const float ys[4] = {area.y, area.y + borders.bottom, area.y + area.height - borders.top,
                         area.y + area.height};
    const float us[4] = {0.0f, borders.left * kx, w - borders.right * kx, w};
    // Texture rows run from the top down, so local bottom-to-top maps to rows h down to 0.
    const float vs[4] = {h, h - borders.bottom * ky, borders.top * ky, 0.0f};
    std::vector<TexturedQuad> quads;
    for (int j = 0; j < 3; ++j) {
        for (int i = 0; i < 3; ++i) {
            const Rect cell{xs[i], ys[j], xs[i + 1] - xs[i], ys[j + 1] - ys[j]};
            const Rect source{us[i], vs[j + 1], us[i + 1] - us[i], vs[j] - vs[j + 1]};
            if (cell.width > 0 && cell.height > 0 && source.width > 0 && source.height > 0) {
                quads.push_back({MapRect(map, cell), source, color});
            }
        }
    }
    renderer.DrawTexturedQuads(picture->texture, quads);
}

const RichTextLayout* DrawPass::LayoutOf(const Text& text) {
    if (_fontsMissing) {
        return nullptr;
    }
    const FontMetrics* metrics = nullptr;
    try {
        metrics = &DefaultFontMetrics();
    } catch (const std::exception& error) {
        _fontsMissing = true;
        Platform::Log::Error(std::string("Texts cannot be drawn: ") + error.what() +
                             " (the fonts come from Debian's fonts-noto-core; tools/setup.sh "
                             "installs it).");
        return nullptr;
    }
    TextEntry& entry = _texts[&text];
    entry.frame = _frame;
    const Rect rect = text.Transform().LocalRect();
    const bool same = entry.layout && entry.text == text.Value() && entry.font == text.Font() &&
                      entry.fontSize == text.FontSize() && entry.autoSize == text.AutoSize() &&
                      entry.minSize == text.MinFontSize() && entry.maxSize == text.MaxFontSize() &&
                      entry.wrapping == text.Wrapping() && entry.alignment == text.Alignment() &&
                      entry.rect == rect;
    if (!same) {
        entry.text = text.Value();
        entry.font = text.Font();
        entry.fontSize = text.FontSize();
        entry.autoSize = text.AutoSize();
        entry.minSize = text.MinFontSize();
        entry.maxSize = text.MaxFontSize();
        entry.wrapping = text.Wrapping();
        entry.alignment = text.Alignment();
        entry.rect = rect;
        entry.layout = text.BuildLayout(*metrics);
    }
    return &*entry.layout;
}

void DrawPass::DrawText(Renderer& renderer, GlyphAtlas* glyphs, const Text& text,
                        const Affine2& map, float alpha) {
    if (text.Value().empty() || text.GetColor().a * alpha <= 0.0f) {
        return;
    }
    const RichTextLayout* layout = LayoutOf(text);
    if (layout == nullptr) {
        return;
    }
    DrawContext context{renderer, glyphs, _pictures, _white, map, alpha};
    DrawTextLayout(context, *layout,
                   TextDrawStyle{text.GetColor(), text.GetColor(), false, nullptr});
}

}  // namespace Engine
