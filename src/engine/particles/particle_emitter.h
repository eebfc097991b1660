#pragma once

#include <cstdint>
#include <random>
#include <span>
#include <vector>

#include "engine/core/event.h"
#include "engine/particles/particle.h"

namespace Engine {

// The simulation of one particle system, free of nodes and drawing, stepped by its owner.
// Emission runs for `duration` seconds after Play (again and again when looping); the system
// keeps playing until its last particle has died, then raises Stopped once.
class ParticleEmitter {
public:
    enum class StopBehavior { StopEmitting, StopEmittingAndClear };

    explicit ParticleEmitter(ParticleSettings settings = {});

    ParticleSettings& Settings() { return _settings; }
    const ParticleSettings& Settings() const { return _settings; }
    void SetSeed(std::uint32_t seed) { _random.seed(seed); }
    // For reproducible runs (screenshots): every emitter made after this call is seeded from
    // a fixed sequence that starts at `seed`, instead of from the system's entropy.
    static void SeedNewEmitters(std::uint32_t seed);

    // Starts emitting from time 0. Playing a system that is already playing leaves it alone.
    void Play();
    void Stop(StopBehavior behavior = StopBehavior::StopEmitting);
    // Removes every live particle (and its custom data) without stopping emission.
    void Clear();
    // Emits `count` particles at once, within the maximum.
    void Emit(int count);

    // Ages and moves the particles, removes the dead, then emits what is due.
    void Step(float deltaSeconds);

    bool IsPlaying() const { return _playing; }
    bool IsEmitting() const { return _emitting; }
    float Time() const { return _time; }  // seconds since Play, within the current cycle
    int ParticleCount() const { return static_cast<int>(_particles.size()); }
    std::span<const Particle> Particles() const { return _particles; }

    // Copies the live particles into `out` (resized to fit) and returns their count.
    int GetParticles(std::vector<Particle>& out) const;
    // Replaces the live particles by the first `count` of `particles` (all when negative);
    // particles beyond them are removed with their custom data.
    void SetParticles(std::span<const Particle> particles, int count = -1);
    // Custom data stream 0 or 1, one entry per live particle; new particles start at zero.
    // Throws std::out_of_range for another stream.
    int GetCustomParticleData(std::vector<Vec4>& out, int stream) const;
    // Entries past the live count are ignored; missing ones become zero.
    void SetCustomParticleData(std::span<const Vec4> data, int stream);

    // Raised once when a playing system has stopped emitting and its last particle is gone.
    Event<void()> Stopped;

private:
    // A value in [min, max), or min for an empty range.
    float Random(FloatRange range);
    // An index in [0, count); count must be positive.
    std::size_t RandomIndex(std::size_t count);
    void Spawn(int count);
    void EmitDue(float from, float to);
    void Truncate(std::size_t count);
    std::vector<Vec4>& Stream(int stream);
    const std::vector<Vec4>& Stream(int stream) const;

    ParticleSettings _settings;
    std::mt19937 _random;
    std::vector<Particle> _particles;
    std::vector<Vec4> _custom[2];  // parallel to _particles
    bool _playing = false;
    bool _emitting = false;
    bool _justStarted = false;  // the next step emits what is due at time 0
    float _time = 0.0f;
    float _rateCarry = 0.0f;  // fraction of a particle owed by the rate
};

}  // namespace Engine
