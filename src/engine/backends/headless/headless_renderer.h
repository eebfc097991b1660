#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <vector>

#include "engine/render/clip_stack.h"
#include "engine/render/renderer.h"

namespace Engine {

// Draws nothing. Counts what it is asked to draw and, when recording, keeps each call in
// order, so tests can check what a frame draws and in which order without any pixels.
class HeadlessRenderer : public Renderer {
public:
    enum class CallKind {
        FillRect,
        FillRoundedRect,
        FillSoftRoundedRect,
        FillQuad,
        DrawTexture,
        DrawTexturedQuads
    };

    struct Call {
        CallKind kind;
        Rect bounds;  // canvas units, the bounding box of what was drawn
        Color color;  // fill colour or tint (the first quad's colour for batches)
        TextureId texture;
        int quadCount = 1;
        std::optional<Rect> clip;  // the clip in force when the call was made
    };

    struct Counts {
        int frames = 0;
        int fills = 0;         // plain, rounded, soft and quad fills
        int textures = 0;      // DrawTexture calls
        int batches = 0;       // DrawTexturedQuads calls
        int batchedQuads = 0;  // quads in all batches
        int clipsPushed = 0;
    };

    explicit HeadlessRenderer(float pixelsPerCanvasUnit = 0.5f);

    void BeginFrame(Color clearColor) override;
    void EndFrame() override;
    void FillRect(const Rect& rect, Color color) override;
    void FillRoundedRect(const Rect& rect, float cornerRadius, Color color) override;
    void FillSoftRoundedRect(const Rect& rect, float cornerRadius, float blur, Color color,
                             const OpaqueCover* cover) override;
    void FillQuad(const Quad& quad, Color color) override;
    void DrawTexture(TextureId texture, const Quad& destination, Color tint,
                     const Rect* sourcePixels = nullptr) override;
    void DrawTexturedQuads(TextureId texture, std::span<const TexturedQuad> quads) override;
    void PushClip(const Rect& rect) override;
    void PopClip() override;
    TextureId CreateTexture(int width, int height, const std::uint8_t* rgbaPixels) override;
    bool UpdateTexture(TextureId texture, int x, int y, int width, int height,
                       const std::uint8_t* rgbaPixels) override;
    void DestroyTexture(TextureId texture) override;
    float PixelsPerCanvasUnit() const override { return _pixelsPerCanvasUnit; }
    // Pixels as a window of that scale with no letterbox bars would have them.
    Vec2 SnapToPixel(Vec2 canvas) const override;

    // Recording keeps every call of the frames that follow; BeginFrame clears the list.
    void SetRecording(bool recording) { _recording = recording; }
    const std::vector<Call>& Calls() const { return _calls; }
    const Counts& GetCounts() const { return _counts; }
    const ClipStack& Clips() const { return _clips; }
    int LiveTextureCount() const { return static_cast<int>(_textureSizes.size()); }
    // The pixel size a live texture was made with; 0 x 0 for any other id.
    std::pair<int, int> TextureSize(TextureId texture) const {
        const auto found = _textureSizes.find(texture.value);
        return found != _textureSizes.end() ? found->second : std::pair<int, int>{0, 0};
    }

private:
    void Record(CallKind kind, const Rect& bounds, Color color, TextureId texture = {},
                int quadCount = 1);

    float _pixelsPerCanvasUnit;
    bool _recording = false;
    bool _inFrame = false;
    std::vector<Call> _calls;
    Counts _counts;
    ClipStack _clips;
    std::map<std::uint32_t, std::pair<int, int>> _textureSizes;
    std::uint32_t _nextTexture = 1;
};

}  // namespace Engine
