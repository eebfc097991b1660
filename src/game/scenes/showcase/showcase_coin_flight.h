#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/particles/particle.h"

namespace Engine {
class ParticleSystem;
}

namespace zib::scenes {

// Steers the particles of the system on its node towards a target once they have lived
// half their life, easing out, as the coin burst of a reward flies to the coin counter. The
// start of each particle's flight is kept in custom stream 0, its progress in stream 1.
class ShowcaseCoinFlight : public Engine::Component {
public:
    explicit ShowcaseCoinFlight(Engine::Vec2 targetWorld) : _target(targetWorld) {}

protected:
    void Awake() override;
    void Update(float deltaSeconds) override;

private:
    Engine::Vec2 _target;                       // canvas units
    Engine::ParticleSystem* _system = nullptr;  // on the same node
    std::vector<Engine::Particle> _particles;
    std::vector<Engine::Vec4> _start;
    std::vector<Engine::Vec4> _progress;
};

}  // namespace zib::scenes
