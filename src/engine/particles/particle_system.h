#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/particles/particle_emitter.h"
#include "engine/render/drawable.h"

namespace Engine {

// A particle effect on a node: confetti, a coin burst, sparks. The particles simulate
// relative to the node's world position and are stepped in the loop's particle phase, after
// Update, tweens and routines. Play and Stop reach the systems of the node's descendants too
// unless told otherwise, so an effect made of several emitters starts as one.
class ParticleSystem : public Component, public Drawable {
public:
    using StopBehavior = ParticleEmitter::StopBehavior;

    explicit ParticleSystem(ParticleSettings settings = {});

    ParticleSettings& Settings() { return _emitter.Settings(); }
    const ParticleSettings& Settings() const { return _emitter.Settings(); }
    ParticleEmitter& Emitter() { return _emitter; }
    // Makes the random start values reproducible (screenshots, tests).
    void SetSeed(std::uint32_t seed) { _emitter.SetSeed(seed); }
    const ParticleEmitter& Emitter() const { return _emitter; }

    void Play(bool withChildren = true);
    void Stop(bool withChildren = true, StopBehavior behavior = StopBehavior::StopEmitting);
    void Clear(bool withChildren = true);
    void Emit(int count) { _emitter.Emit(count); }
    // Replaces every burst by these (the coin burst: one burst of exactly the reward).
    void SetBursts(std::vector<ParticleBurst> bursts) { Settings().bursts = std::move(bursts); }

    bool IsPlaying() const { return _emitter.IsPlaying(); }
    bool IsEmitting() const { return _emitter.IsEmitting(); }
    int ParticleCount() const { return _emitter.ParticleCount(); }
    int GetParticles(std::vector<Particle>& out) const { return _emitter.GetParticles(out); }
    void SetParticles(std::span<const Particle> particles, int count = -1) {
        _emitter.SetParticles(particles, count);
    }
    int GetCustomParticleData(std::vector<Vec4>& out, int stream) const {
        return _emitter.GetCustomParticleData(out, stream);
    }
    void SetCustomParticleData(std::span<const Vec4> data, int stream) {
        _emitter.SetCustomParticleData(data, stream);
    }
    // Raised once when the system has stopped and its last particle is gone.
    Event<void()>& Stopped() { return _emitter.Stopped; }

    const std::string& SortingLayerName() const override { return _sortingLayer; }
    void SetSortingLayer(std::string name) { _sortingLayer = std::move(name); }

    void Draw(DrawContext& context) const override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    template <typename F>
    void ForEachSystem(bool withChildren, F&& action);

    ParticleEmitter _emitter;
    Connection _phase;
    std::string _sortingLayer;  // empty: the node's layer
};

}  // namespace Engine
