#include "engine/particles/particle_system.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/assets/picture_cache.h"
#include "engine/core/engine_loop.h"
#include "engine/core/node.h"

namespace Engine {

namespace {

void CollectSystems(Node& node, std::vector<ParticleSystem*>& out) {
    for (std::size_t i = 0; i < node.ComponentCount(); ++i) {
        if (auto* system = dynamic_cast<ParticleSystem*>(&node.ComponentAt(i))) {
            out.push_back(system);
        }
    }
    for (std::size_t i = 0; i < node.ChildCount(); ++i) {
        CollectSystems(node.Child(i), out);
    }
}

}  // namespace

ParticleSystem::ParticleSystem(ParticleSettings settings) : _emitter(std::move(settings)) {}

template <typename F>
void ParticleSystem::ForEachSystem(bool withChildren, F&& action) {
    if (!withChildren) {
        action(*this);
        return;
    }
    std::vector<ParticleSystem*> systems;
    CollectSystems(GetNode(), systems);
    for (ParticleSystem* system : systems) {
        action(*system);
    }
}

void ParticleSystem::Play(bool withChildren) {
    ForEachSystem(withChildren, [](ParticleSystem& s) { s._emitter.Play(); });
}

void ParticleSystem::Stop(bool withChildren, StopBehavior behavior) {
    ForEachSystem(withChildren, [behavior](ParticleSystem& s) { s._emitter.Stop(behavior); });
}

void ParticleSystem::Clear(bool withChildren) {
    ForEachSystem(withChildren, [](ParticleSystem& s) { s._emitter.Clear(); });
}

void ParticleSystem::OnEnable() {
    _phase = Loop().ParticlePhase.Connect([this](float dt) { _emitter.Step(dt); });
    if (Settings().playOnEnable) {
        _emitter.Play();
    }
}

void ParticleSystem::OnDisable() {
    _phase.Disconnect();
}

void ParticleSystem::Draw(DrawContext& context) const {
    const std::span<const Particle> particles = _emitter.Particles();
    if (particles.empty() || context.alpha <= 0.0f) {
        return;
    }
    const ParticleSettings& s = _emitter.Settings();
    const Vec3 origin = Transform().WorldPosition();
    TextureId texture = context.white;
    Rect source{0, 0, 1, 1};
    const float aspect = std::max(s.aspect, 0.01f);
    // Width and height of a particle of `size`, which is its longer side.
    const auto extent = [aspect](float size) {
        return aspect >= 1.0f ? Vec2{size, size / aspect} : Vec2{size * aspect, size};
    };
    if (s.shape == ParticleShape::Picture) {
        float largest = 0.0f;
        for (const Particle& p : particles) {
            largest = std::max(largest, p.startSize * std::max(1.0f, s.endSizeScale));
        }
        // One texture for the whole system, at the largest size a particle reaches.
        const Vec2 pixels = extent(largest) * context.renderer.PixelsPerCanvasUnit();
        const Picture* picture =
            context.pictures
                ? context.pictures->Get(s.picture, static_cast<int>(std::ceil(pixels.x)),
                                        static_cast<int>(std::ceil(pixels.y)))
                : nullptr;
        if (picture == nullptr) {
            return;
        }
        texture = picture->texture;
        source = {0, 0, static_cast<float>(picture->width), static_cast<float>(picture->height)};
    }
    constexpr float toRadians = std::numbers::pi_v<float> / 180.0f;
    std::vector<TexturedQuad> quads;
    quads.reserve(particles.size());
    for (const Particle& p : particles) {
        const float t = std::clamp(1.0f - p.remainingLifetime / p.startLifetime, 0.0f, 1.0f);
        const float size = p.startSize * Lerp(1.0f, s.endSizeScale, t);
        Color color = p.startColor;
        color.a *= Lerp(1.0f, s.endAlpha, t) * context.alpha;
        const Vec2 centre{origin.x + p.position.x, origin.y + p.position.y};
        if (s.shape == ParticleShape::Circle) {
            context.renderer.FillRoundedRect(
                {centre.x - size * 0.5f, centre.y - size * 0.5f, size, size}, size * 0.5f, color);
            continue;
        }
        const float halfWidth = extent(size).x * 0.5f;
        const float halfHeight = extent(size).y * 0.5f;
        const float angle =
            s.alignToVelocity ? std::atan2(p.velocity.y, p.velocity.x) : p.rotation * toRadians;
        const Vec2 along{std::cos(angle), std::sin(angle)};
        const Vec2 across{-along.y, along.x};
        const auto corner = [&](float x, float y) {
            return centre + along * (x * halfWidth) + across * (y * halfHeight);
        };
        quads.push_back(
            {{corner(-1, -1), corner(-1, 1), corner(1, 1), corner(1, -1)}, source, color});
    }
    if (!quads.empty()) {
        context.renderer.DrawTexturedQuads(texture, quads);
    }
}

}  // namespace Engine
