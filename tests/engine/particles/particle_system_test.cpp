#include "engine/particles/particle_system.h"

#include <gtest/gtest.h>

#include "engine/core/engine_loop.h"

namespace Engine {
namespace {

ParticleSettings Burst(int count, float lifetime) {
    ParticleSettings s;
    s.startLifetime = {lifetime, lifetime};
    s.startSpeed = {0, 0};
    s.bursts = {{0.0f, count}};
    return s;
}

TEST(ParticleSystemTest, PlayAndStopReachChildSystemsUnlessAskedNotTo) {
    EngineLoop loop;
    ParticleSystem& confetti = loop.Root().Add<ParticleSystem>("Confetti", Burst(10, 5.0f));
    ParticleSystem& child = confetti.GetNode().Add<ParticleSystem>("Streamers", Burst(4, 5.0f));
    ParticleSystem& grandchild = child.GetNode().Add<ParticleSystem>("Glitter", Burst(3, 5.0f));

    confetti.Play(false);
    loop.Step();
    EXPECT_EQ(confetti.ParticleCount(), 10);
    EXPECT_EQ(child.ParticleCount(), 0);

    child.Play();
    loop.Step();
    EXPECT_EQ(child.ParticleCount(), 4);
    EXPECT_EQ(grandchild.ParticleCount(), 3);

    confetti.Stop(true, ParticleSystem::StopBehavior::StopEmittingAndClear);
    EXPECT_EQ(confetti.ParticleCount() + child.ParticleCount() + grandchild.ParticleCount(), 0);
}

TEST(ParticleSystemTest, StepsInTheParticlePhaseOnlyWhileEnabled) {
    EngineLoop loop;
    ParticleSystem& system = loop.Root().Add<ParticleSystem>("Coins", Burst(5, 0.5f));
    int stopped = 0;
    const Connection connection = system.Stopped().Connect([&] { ++stopped; });
    system.Play();
    loop.Step();
    EXPECT_EQ(system.ParticleCount(), 5);
    system.GetNode().Hide();
    loop.RunFrames(120);  // frozen while hidden
    EXPECT_EQ(system.ParticleCount(), 5);
    system.GetNode().Show();
    loop.RunFor(0.5);
    EXPECT_EQ(system.ParticleCount(), 0);
    loop.RunFor(0.5);  // the rest of its one-second duration
    EXPECT_EQ(stopped, 1);
    EXPECT_FALSE(system.IsPlaying());
}

TEST(ParticleSystemTest, ACoinBurstSteeredThroughItsCustomData) {
    // What a coin animator does each frame: read the particles and the follow progress kept
    // in custom stream 1, move them towards a target, write both back.
    EngineLoop loop;
    ParticleSystem& coins = loop.Root().Add<ParticleSystem>("Coins", Burst(1, 1.0f));
    coins.SetBursts({{0.0f, 6}});
    coins.Play();
    loop.Step();
    ASSERT_EQ(coins.ParticleCount(), 6);
    const Vec3 target{300, 400, 0};
    std::vector<Particle> particles;
    std::vector<Vec4> progress;
    for (int frame = 0; frame < 30; ++frame) {
        coins.GetParticles(particles);
        coins.GetCustomParticleData(progress, 1);
        for (std::size_t i = 0; i < particles.size(); ++i) {
            progress[i].x = std::min(1.0f, progress[i].x + 1.0f / 30.0f);
            particles[i].position = target * progress[i].x;
            particles[i].velocity = {};
        }
        coins.SetParticles(particles);
        coins.SetCustomParticleData(progress, 1);
        loop.Step();
    }
    coins.GetParticles(particles);
    ASSERT_EQ(particles.size(), 6u);
    for (const Particle& p : particles) {
        EXPECT_NEAR(p.position.x, 300.0f, 1e-3f);
        EXPECT_NEAR(p.position.y, 400.0f, 1e-3f);
    }
}

}  // namespace
}  // namespace Engine
