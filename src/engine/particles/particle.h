#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/math.h"

namespace Engine {

// Four floats of per-particle data that behaviours keep alongside each particle.
struct Vec4 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 0.0f;
    friend constexpr bool operator==(Vec4 a, Vec4 b) = default;
};

// One live particle. Positions are relative to the emitter's world position (canvas units,
// y up); the emitter's rotation and scale do not apply, so a burst falls straight down.
struct Particle {
    Vec3 position;
    Vec3 velocity;                 // canvas units per second
    float rotation = 0.0f;         // degrees
    float angularVelocity = 0.0f;  // degrees per second
    float startSize = 0.0f;        // canvas units (the longer side of a rectangle)
    Color startColor;
    float startLifetime = 1.0f;      // seconds
    float remainingLifetime = 1.0f;  // seconds
};

struct FloatRange {
    float min = 0.0f;
    float max = 0.0f;
};

// A burst of exactly `count` particles at `time` seconds after play, repeated `cycles`
// times every `interval` seconds.
struct ParticleBurst {
    float time = 0.0f;
    int count = 0;
    int cycles = 1;
    float interval = 0.01f;
};

enum class ParticleShape { Rectangle, Circle, Picture };

struct ParticleSettings {
    float duration = 1.0f;  // seconds of emission per cycle
    bool looping = false;
    bool playOnEnable = false;  // a system component starts playing each time it is enabled
    FloatRange startLifetime{1.0f, 1.0f};
    FloatRange startSpeed{100.0f, 100.0f};  // canvas units per second
    FloatRange startSize{20.0f, 20.0f};
    FloatRange startRotation{0.0f, 0.0f};    // degrees
    FloatRange angularVelocity{0.0f, 0.0f};  // degrees per second
    // Each particle takes one colour of the palette at random, blended by up to 15 % towards
    // the next one so a palette of five gives more than five shades; one colour stays exact.
    std::vector<Color> palette = std::vector<Color>(1, Color::White());
    // Direction of the start velocity: centre and full spread of a cone, degrees (90 = up).
    float directionDegrees = 90.0f;
    float spreadDegrees = 360.0f;
    float spawnRadius = 0.0f;  // particles start at random inside this circle
    Vec2 gravity{0.0f, 0.0f};  // canvas units per second squared (negative y falls)
    float drag = 0.0f;         // fraction of the speed lost per second
    int maxParticles = 1000;
    float ratePerSecond = 0.0f;
    std::vector<ParticleBurst> bursts;
    // Over each particle's life the size and the opacity go linearly to these fractions.
    float endSizeScale = 1.0f;
    float endAlpha = 1.0f;

    // Drawing.
    ParticleShape shape = ParticleShape::Rectangle;
    float aspect = 1.0f;           // width / height of rectangles and pictures
    std::string picture;           // logical path, for ParticleShape::Picture
    bool alignToVelocity = false;  // turn each particle along its motion (sparks)
};

}  // namespace Engine
