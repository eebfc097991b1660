#include "game/scenes/showcase/showcase_coin_flight.h"

#include <algorithm>

#include "engine/core/node.h"
#include "engine/particles/particle_system.h"

namespace zib::scenes {

void ShowcaseCoinFlight::Awake() {
    _system = GetNode().GetComponent<Engine::ParticleSystem>();
}

void ShowcaseCoinFlight::Update(float deltaSeconds) {
    if (_system == nullptr || _system->GetParticles(_particles) == 0) {
        return;
    }
    _system->GetCustomParticleData(_start, 0);
    _system->GetCustomParticleData(_progress, 1);
    // The particles live relative to the emitter, so the target is too.
    const Engine::Vec3 origin = Transform().WorldPosition();
    const Engine::Vec2 target{_target.x - origin.x, _target.y - origin.y};
    for (std::size_t i = 0; i < _particles.size(); ++i) {
        Engine::Particle& p = _particles[i];
        const float lived = std::clamp(1.0f - p.remainingLifetime / p.startLifetime, 0.0f, 1.0f);
        if (lived < 0.5f) {
            continue;
        }
        Engine::Vec4& start = _start[i];
        Engine::Vec4& progress = _progress[i];
        if (progress.y <= 0.0f) {
            start = {p.position.x, p.position.y, 0.0f, 0.0f};
            progress = {0.0f, p.remainingLifetime, 0.0f, 0.0f};
        }
        progress.x += deltaSeconds / progress.y;
        const float t = std::clamp(progress.x, 0.0f, 1.0f);
        const float eased = t * (2.0f - t);
        p.position = {Engine::Lerp(start.x, target.x, eased),
                      Engine::Lerp(start.y, target.y, eased), 0.0f};
        p.velocity = {};
    }
    _system->SetParticles(_particles);
    _system->SetCustomParticleData(_start, 0);
    _system->SetCustomParticleData(_progress, 1);
}

}  // namespace zib::scenes
