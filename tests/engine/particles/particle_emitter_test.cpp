#include "engine/particles/particle_emitter.h"

#include <gtest/gtest.h>

namespace Engine {
namespace {

constexpr float Frame = 1.0f / 60.0f;

ParticleSettings BurstOnly(std::vector<ParticleBurst> bursts, float lifetime = 1.0f) {
    ParticleSettings s;
    s.startLifetime = {lifetime, lifetime};
    s.bursts = std::move(bursts);
    return s;
}

void StepFrames(ParticleEmitter& emitter, int frames, float dt = Frame) {
    for (int i = 0; i < frames; ++i) {
        emitter.Step(dt);
    }
}

TEST(ParticleEmitterTest, BurstsEmitExactlyTheirCountWithinTheMaximum) {
    struct Case {
        const char* name;
        std::vector<ParticleBurst> bursts;
        int maxParticles;
        int frames;
        int expected;
    };
    const std::vector<Case> cases = {
        {"one burst at play", {{0.0f, 25}}, 1000, 1, 25},
        {"it does not repeat", {{0.0f, 25}}, 1000, 30, 25},
        {"capped by the maximum", {{0.0f, 25}}, 10, 1, 10},
        {"a later burst waits for its time", {{0.0f, 5}, {0.5f, 7}}, 1000, 29, 5},
        {"and then fires", {{0.0f, 5}, {0.5f, 7}}, 1000, 31, 12},
        {"three cycles 0.1 s apart", {{0.0f, 4, 3, 0.1f}}, 1000, 16, 12},
        {"a burst past the duration never fires", {{1.5f, 9}}, 1000, 58, 0},
        {"zero particles", {{0.0f, 0}}, 1000, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ParticleSettings settings = BurstOnly(c.bursts, 5.0f);
        settings.maxParticles = c.maxParticles;
        ParticleEmitter emitter(settings);
        emitter.SetSeed(7);
        emitter.Play();
        StepFrames(emitter, c.frames);
        EXPECT_EQ(emitter.ParticleCount(), c.expected);
    }
}

// A run that asks for reproducible effects (screenshots) gets the same particles on every
// run, while two emitters of one run still differ.
TEST(ParticleEmitterTest, SeededRunsRepeatTheirEffectsExactly) {
    ParticleSettings settings = BurstOnly({{0.0f, 20}});
    settings.startSpeed = {100.0f, 400.0f};
    settings.spreadDegrees = 90.0f;
    const auto velocities = [&settings] {
        ParticleEmitter emitter(settings);
        emitter.Play();
        emitter.Step(Frame);
        std::vector<float> out;
        for (const Particle& p : emitter.Particles()) {
            out.push_back(p.velocity.x);
            out.push_back(p.velocity.y);
        }
        return out;
    };
    ParticleEmitter::SeedNewEmitters(11);
    const std::vector<float> first = velocities();
    const std::vector<float> second = velocities();
    ParticleEmitter::SeedNewEmitters(11);
    EXPECT_EQ(velocities(), first);
    EXPECT_EQ(velocities(), second);
    EXPECT_NE(first, second);
}

TEST(ParticleEmitterTest, RateEmitsWholeParticlesAcrossLoopingCycles) {
    ParticleSettings settings;
    settings.startLifetime = {10.0f, 10.0f};
    settings.ratePerSecond = 10.0f;
    settings.looping = true;
    settings.bursts = {{0.0f, 3}};
    ParticleEmitter emitter(settings);
    emitter.Play();
    StepFrames(emitter, 15, 0.125f);  // 1.875 s: 18.75 particles are due to the rate
    EXPECT_EQ(emitter.ParticleCount(), 18 + 3 * 2);
    // At 2 s the third cycle begins with its own burst.
    StepFrames(emitter, 1, 0.125f);
    EXPECT_EQ(emitter.ParticleCount(), 20 + 3 * 3);
    EXPECT_TRUE(emitter.IsEmitting());
}

TEST(ParticleEmitterTest, StopsOnceTheLastParticleDiesAndSaysSoOnce) {
    ParticleEmitter emitter(BurstOnly({{0.0f, 3}}, 0.5f));
    int stopped = 0;
    const Connection connection = emitter.Stopped.Connect([&] { ++stopped; });
    emitter.Play();
    StepFrames(emitter, 29);  // 0.483 s: the particles still live, emission is over at 1 s
    EXPECT_EQ(emitter.ParticleCount(), 3);
    StepFrames(emitter, 2);
    EXPECT_EQ(emitter.ParticleCount(), 0);
    EXPECT_TRUE(emitter.IsPlaying());  // still inside its one-second duration
    StepFrames(emitter, 30);
    EXPECT_FALSE(emitter.IsPlaying());
    EXPECT_EQ(stopped, 1);
    StepFrames(emitter, 30);
    EXPECT_EQ(stopped, 1);
}

TEST(ParticleEmitterTest, StopEmittingLetsParticlesFinishAndStopAndClearRemovesThem) {
    struct Case {
        ParticleEmitter::StopBehavior behavior;
        int particlesAfterStop;
        int framesUntilStopped;
    };
    const Case cases[] = {
        {ParticleEmitter::StopBehavior::StopEmitting, 4, 30},
        {ParticleEmitter::StopBehavior::StopEmittingAndClear, 0, 1},
    };
    for (const Case& c : cases) {
        ParticleSettings settings = BurstOnly({{0.0f, 4}}, 0.5f);
        settings.ratePerSecond = 60.0f;
        ParticleEmitter emitter(settings);
        int stopped = 0;
        const Connection connection = emitter.Stopped.Connect([&] { ++stopped; });
        emitter.Play();
        emitter.Step(Frame);
        const int before = emitter.ParticleCount();
        emitter.Stop(c.behavior);
        EXPECT_EQ(emitter.ParticleCount(),
                  c.behavior == ParticleEmitter::StopBehavior::StopEmitting ? before : 0);
        EXPECT_EQ(before, 5);
        StepFrames(emitter, c.framesUntilStopped - 1);
        EXPECT_EQ(stopped, 0);
        EXPECT_EQ(emitter.ParticleCount(), c.framesUntilStopped > 1 ? c.particlesAfterStop + 1 : 0);
        StepFrames(emitter, 1);
        EXPECT_EQ(stopped, 1);
        EXPECT_EQ(emitter.ParticleCount(), 0);
    }
}

TEST(ParticleEmitterTest, GravityAndDragMoveParticles) {
    ParticleSettings settings = BurstOnly({{0.0f, 1}}, 5.0f);
    settings.startSpeed = {0.0f, 0.0f};
    settings.gravity = {0.0f, -100.0f};
    ParticleEmitter emitter(settings);
    emitter.Play();
    emitter.Step(Frame);  // emitted at the origin, not moved yet
    EXPECT_EQ(emitter.Particles()[0].position, (Vec3{0, 0, 0}));
    StepFrames(emitter, 60);
    EXPECT_NEAR(emitter.Particles()[0].velocity.y, -100.0f, 1e-3f);
    EXPECT_NEAR(emitter.Particles()[0].position.y, -50.0f, 1.0f);

    settings.startSpeed = {100.0f, 100.0f};
    settings.directionDegrees = 0.0f;
    settings.spreadDegrees = 0.0f;
    settings.gravity = {};
    settings.drag = 1.0f;
    ParticleEmitter dragged(settings);
    dragged.Play();
    dragged.Step(Frame);
    EXPECT_NEAR(dragged.Particles()[0].velocity.x, 100.0f, 1e-3f);
    StepFrames(dragged, 30);
    EXPECT_LT(dragged.Particles()[0].velocity.x, 65.0f);
    EXPECT_GT(dragged.Particles()[0].velocity.x, 55.0f);
}

TEST(ParticleEmitterTest, StartValuesStayInsideTheirRanges) {
    ParticleSettings settings = BurstOnly({{0.0f, 200}}, 1.0f);
    settings.startLifetime = {0.5f, 1.5f};
    settings.startSpeed = {200.0f, 400.0f};
    settings.startSize = {10.0f, 30.0f};
    settings.startRotation = {-45.0f, 45.0f};
    settings.directionDegrees = 90.0f;
    settings.spreadDegrees = 60.0f;
    settings.palette = {Color::FromRgba8(255, 0, 0)};
    ParticleEmitter emitter(settings);
    emitter.SetSeed(3);
    emitter.Play();
    emitter.Step(Frame);
    ASSERT_EQ(emitter.ParticleCount(), 200);
    float smallestSize = 100.0f;
    float largestSize = 0.0f;
    for (const Particle& p : emitter.Particles()) {
        const float speed = std::hypot(p.velocity.x, p.velocity.y);
        EXPECT_GE(speed, 199.9f);
        EXPECT_LE(speed, 400.1f);
        // A cone of 60 degrees around straight up: |x| <= tan(30 degrees) * y.
        EXPECT_GT(p.velocity.y, 0.0f);
        EXPECT_LE(std::abs(p.velocity.x), 0.5774f * p.velocity.y + 1e-3f);
        EXPECT_GE(p.startLifetime, 0.5f);
        EXPECT_LE(p.startLifetime, 1.5f);
        EXPECT_GE(p.rotation, -45.0f);
        EXPECT_LE(p.rotation, 45.0f);
        EXPECT_EQ(p.startColor, Color::FromRgba8(255, 0, 0));
        smallestSize = std::min(smallestSize, p.startSize);
        largestSize = std::max(largestSize, p.startSize);
    }
    EXPECT_GE(smallestSize, 10.0f);
    EXPECT_LE(largestSize, 30.0f);
    EXPECT_GT(largestSize - smallestSize, 10.0f);  // really drawn from the range
}

TEST(ParticleEmitterTest, CustomDataFollowsItsParticleWhenOthersDie) {
    ParticleEmitter emitter(BurstOnly({{0.0f, 5}}, 5.0f));
    emitter.Play();
    emitter.Step(Frame);
    std::vector<Particle> particles;
    ASSERT_EQ(emitter.GetParticles(particles), 5);
    std::vector<Vec4> first(5);
    std::vector<Vec4> second(5);
    for (int i = 0; i < 5; ++i) {
        // Particles 0 and 2 die first; every particle carries its number in both streams.
        particles[static_cast<std::size_t>(i)].remainingLifetime =
            (i == 0 || i == 2) ? 0.05f : 1.0f;
        first[static_cast<std::size_t>(i)] = {static_cast<float>(i), 0, 0, 0};
        second[static_cast<std::size_t>(i)] = {0, static_cast<float>(i * 10), 0, 1};
    }
    emitter.SetParticles(particles);
    emitter.SetCustomParticleData(first, 0);
    emitter.SetCustomParticleData(second, 1);
    StepFrames(emitter, 6);  // 0.1 s
    ASSERT_EQ(emitter.ParticleCount(), 3);
    std::vector<Vec4> readFirst;
    std::vector<Vec4> readSecond;
    ASSERT_EQ(emitter.GetCustomParticleData(readFirst, 0), 3);
    ASSERT_EQ(emitter.GetCustomParticleData(readSecond, 1), 3);
    const float survivors[] = {1, 3, 4};
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(readFirst[i].x, survivors[i]);
        EXPECT_EQ(readSecond[i].y, survivors[i] * 10);
        EXPECT_EQ(readSecond[i].w, 1.0f);
    }
}

TEST(ParticleEmitterTest, WritingFewerParticlesDropsTheRestAndTheirData) {
    ParticleEmitter emitter(BurstOnly({{0.0f, 4}}, 5.0f));
    emitter.Play();
    emitter.Step(Frame);
    std::vector<Vec4> data = {{1, 0, 0, 0}, {2, 0, 0, 0}, {3, 0, 0, 0}, {4, 0, 0, 0}, {5, 0, 0, 0}};
    emitter.SetCustomParticleData(data, 1);  // one entry too many: ignored
    std::vector<Particle> particles;
    emitter.GetParticles(particles);
    particles[1].position = {10, 20, 0};
    emitter.SetParticles(particles, 2);
    ASSERT_EQ(emitter.ParticleCount(), 2);
    EXPECT_EQ(emitter.Particles()[1].position, (Vec3{10, 20, 0}));
    std::vector<Vec4> read;
    ASSERT_EQ(emitter.GetCustomParticleData(read, 1), 2);
    EXPECT_EQ(read[1].x, 2.0f);
    // Fewer entries than particles: the rest reset to zero.
    emitter.SetCustomParticleData(std::vector<Vec4>{{9, 9, 9, 9}}, 1);
    emitter.GetCustomParticleData(read, 1);
    EXPECT_EQ(read[0], (Vec4{9, 9, 9, 9}));
    EXPECT_EQ(read[1], Vec4{});
    // Newly emitted particles start with zero data.
    emitter.Emit(1);
    emitter.GetCustomParticleData(read, 0);
    ASSERT_EQ(read.size(), 3u);
    EXPECT_EQ(read[2], Vec4{});
    try {
        emitter.GetCustomParticleData(read, 2);
        FAIL() << "stream 2 was accepted";
    } catch (const std::out_of_range& error) {
        EXPECT_STREQ(error.what(), "Custom particle data has streams 0 and 1; asked for stream 2.");
    }
}

}  // namespace
}  // namespace Engine
