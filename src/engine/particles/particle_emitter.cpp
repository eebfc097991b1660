#include "engine/particles/particle_emitter.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>
#include <stdexcept>

namespace Engine {

namespace {

// The seed of the next emitter once a run asked for reproducible effects; main thread only.
std::optional<std::uint32_t> nextSeed;

std::uint32_t NewEmitterSeed() {
    if (nextSeed) {
        return (*nextSeed)++;
    }
    return std::random_device{}();
}

}  // namespace

void ParticleEmitter::SeedNewEmitters(std::uint32_t seed) {
    nextSeed = seed;
}

ParticleEmitter::ParticleEmitter(ParticleSettings settings)
    : _settings(std::move(settings)), _random(NewEmitterSeed()) {}

float ParticleEmitter::Random(FloatRange range) {
    if (range.max <= range.min) {
        return range.min;
    }
    // The generator's bits mapped by hand rather than through a standard distribution, whose
    // algorithm each C++ library chooses: a seeded effect then looks the same in every build
    // (the desktop's and the browser's), not only in one.
    const float unit = static_cast<float>(_random() >> 8) * (1.0f / 16777216.0f);  // [0, 1)
    return std::min(range.min + (range.max - range.min) * unit,
                    std::nextafter(range.max, range.min));
}

std::size_t ParticleEmitter::RandomIndex(std::size_t count) {
    // The top of the product of 32 random bits and the count: every index, evenly enough.
    return static_cast<std::size_t>((static_cast<std::uint64_t>(_random()) * count) >> 32);
}

void ParticleEmitter::Play() {
    if (_playing && _emitting) {
        return;
    }
    _playing = true;
    _emitting = true;
    _justStarted = true;
    _time = 0.0f;
    _rateCarry = 0.0f;
}

void ParticleEmitter::Stop(StopBehavior behavior) {
    _emitting = false;
    if (behavior == StopBehavior::StopEmittingAndClear) {
        Clear();
    }
}

void ParticleEmitter::Clear() {
    Truncate(0);
}

void ParticleEmitter::Truncate(std::size_t count) {
    count = std::min(count, _particles.size());
    _particles.resize(count);
    _custom[0].resize(count);
    _custom[1].resize(count);
}

void ParticleEmitter::Emit(int count) {
    Spawn(count);
}

void ParticleEmitter::Spawn(int count) {
    const int room = std::max(0, _settings.maxParticles - ParticleCount());
    count = std::min(count, room);
    constexpr float degrees = std::numbers::pi_v<float> / 180.0f;
    for (int i = 0; i < count; ++i) {
        Particle p;
        const float angle =
            (_settings.directionDegrees +
             Random({-_settings.spreadDegrees * 0.5f, _settings.spreadDegrees * 0.5f})) *
            degrees;
        const float speed = Random(_settings.startSpeed);
        p.velocity = {std::cos(angle) * speed, std::sin(angle) * speed, 0.0f};
        if (_settings.spawnRadius > 0.0f) {
            // Uniform over the disc: the square root keeps the centre from crowding.
            const float r = _settings.spawnRadius * std::sqrt(Random({0.0f, 1.0f}));
            const float a = Random({0.0f, 2.0f * std::numbers::pi_v<float>});
            p.position = {std::cos(a) * r, std::sin(a) * r, 0.0f};
        }
        p.rotation = Random(_settings.startRotation);
        p.angularVelocity = Random(_settings.angularVelocity);
        p.startSize = Random(_settings.startSize);
        p.startLifetime = std::max(Random(_settings.startLifetime), 1e-3f);
        p.remainingLifetime = p.startLifetime;
        const std::vector<Color>& palette = _settings.palette;
        if (palette.empty()) {
            p.startColor = Color::White();
        } else {
            const std::size_t pick = RandomIndex(palette.size());
            const Color a = palette[pick];
            const Color b = palette[(pick + 1) % palette.size()];
            const float t = palette.size() > 1 ? Random({0.0f, 0.15f}) : 0.0f;
            p.startColor = {Lerp(a.r, b.r, t), Lerp(a.g, b.g, t), Lerp(a.b, b.b, t),
                            Lerp(a.a, b.a, t)};
        }
        _particles.push_back(p);
        _custom[0].push_back({});
        _custom[1].push_back({});
    }
}

void ParticleEmitter::EmitDue(float from, float to) {
    // Bursts whose time falls in (from, to]; at the start of a cycle, time 0 counts too.
    const bool includeStart = _justStarted;
    for (const ParticleBurst& burst : _settings.bursts) {
        const int cycles = std::max(burst.cycles, 1);
        for (int cycle = 0; cycle < cycles; ++cycle) {
            const float at =
                burst.time + static_cast<float>(cycle) * std::max(burst.interval, 0.0f);
            if (at > _settings.duration) {
                break;  // bursts past the end of the cycle never fire
            }
            if ((at > from || (includeStart && at == from)) && at <= to) {
                Spawn(burst.count);
            }
        }
    }
    if (_settings.ratePerSecond > 0.0f) {
        _rateCarry += _settings.ratePerSecond * (to - from);
        const int whole = static_cast<int>(std::floor(_rateCarry));
        _rateCarry -= static_cast<float>(whole);
        Spawn(whole);
    }
}

void ParticleEmitter::Step(float deltaSeconds) {
    const float dt = std::max(deltaSeconds, 0.0f);
    // Age and move what is alive; the dead go, with their custom data, keeping the order.
    std::size_t kept = 0;
    const float dragFactor = std::max(0.0f, 1.0f - _settings.drag * dt);
    for (std::size_t i = 0; i < _particles.size(); ++i) {
        Particle p = _particles[i];
        p.remainingLifetime -= dt;
        if (p.remainingLifetime <= 0.0f) {
            continue;
        }
        p.velocity.x = (p.velocity.x + _settings.gravity.x * dt) * dragFactor;
        p.velocity.y = (p.velocity.y + _settings.gravity.y * dt) * dragFactor;
        p.position = p.position + p.velocity * dt;
        p.rotation += p.angularVelocity * dt;
        _particles[kept] = p;
        _custom[0][kept] = _custom[0][i];
        _custom[1][kept] = _custom[1][i];
        ++kept;
    }
    Truncate(kept);

    if (_playing && _emitting) {
        const float from = _time;
        float to = _time + dt;
        EmitDue(from, std::min(to, _settings.duration));
        _justStarted = false;
        if (to >= _settings.duration) {
            if (_settings.looping && _settings.duration > 0.0f) {
                // The next cycle starts where this one ended, its time-0 bursts included.
                to = std::fmod(to, _settings.duration);
                _time = 0.0f;
                _justStarted = true;
                EmitDue(0.0f, to);
                _justStarted = false;
            } else {
                _emitting = false;
            }
        }
        _time = to;
    }
    if (_playing && !_emitting && _particles.empty()) {
        _playing = false;
        Stopped();
    }
}

int ParticleEmitter::GetParticles(std::vector<Particle>& out) const {
    out.assign(_particles.begin(), _particles.end());
    return ParticleCount();
}

void ParticleEmitter::SetParticles(std::span<const Particle> particles, int count) {
    const std::size_t n =
        count < 0 ? particles.size() : std::min(particles.size(), static_cast<std::size_t>(count));
    const std::size_t keptCustom = std::min(n, _particles.size());
    _particles.assign(particles.begin(), particles.begin() + static_cast<std::ptrdiff_t>(n));
    for (std::vector<Vec4>& stream : _custom) {
        stream.resize(keptCustom);
        stream.resize(n);
    }
}

std::vector<Vec4>& ParticleEmitter::Stream(int stream) {
    if (stream != 0 && stream != 1) {
        throw std::out_of_range("Custom particle data has streams 0 and 1; asked for stream " +
                                std::to_string(stream) + ".");
    }
    return _custom[stream];
}

const std::vector<Vec4>& ParticleEmitter::Stream(int stream) const {
    return const_cast<ParticleEmitter*>(this)->Stream(stream);
}

int ParticleEmitter::GetCustomParticleData(std::vector<Vec4>& out, int stream) const {
    const std::vector<Vec4>& data = Stream(stream);
    out.assign(data.begin(), data.end());
    return static_cast<int>(data.size());
}

void ParticleEmitter::SetCustomParticleData(std::span<const Vec4> data, int stream) {
    std::vector<Vec4>& target = Stream(stream);
    const std::size_t n = std::min(data.size(), _particles.size());
    std::copy(data.begin(), data.begin() + static_cast<std::ptrdiff_t>(n), target.begin());
    std::fill(target.begin() + static_cast<std::ptrdiff_t>(n), target.end(), Vec4{});
}

}  // namespace Engine
