// Particle effects simulated on the CPU (so tests can count particles
// without a GPU) and drawn as camera-facing quads in the material's colour
// times each particle's colour.
//
// A system plays for `duration` seconds of game time, emitting `rateOverTime`
// particles a second plus its bursts; a looping system starts over, a
// non-looping one stops emitting at the end and its last particles live out
// their lifetime. isPlaying() is true while it emits; IsAlive() also while
// particles remain. The emitter shape sits at the object, its axis along the
// object's forward (+z). With `playOnAwake` it starts afresh each time it
// is enabled on an active object. With `seed` 0 random values come from the global
// generator (so a seeded game is reproducible); otherwise from its own.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/render/renderer.h"

namespace platform {

enum class ParticleShape { Sphere = 0, Cone = 1, Box = 2 };
enum class ParticleSpace { Local = 0, World = 1 };

struct ParticleBurst {
    float time = 0;  // seconds into each cycle
    int count = 10;
    static void DescribeFields(FieldList<ParticleBurst>& f);
};

struct Particle {
    Vec3 position;      // in the simulation space
    Vec3 velocity;      // units per second
    float age = 0;      // seconds
    float lifetime = 1; // seconds
    float size = 1;     // world units at birth
    // 0 at birth, 1 at death.
    float normalizedAge() const { return lifetime > 0 ? age / lifetime : 1; }
};

class ParticleSystem : public Renderer {
public:
    bool looping = true;
    float duration = 5;             // seconds per cycle
    bool playOnAwake = true;
    float startLifetime = 1;        // seconds
    float startLifetimeRandom = 0;  // up to this many seconds added at random
    float startSpeed = 5;           // units per second
    float startSpeedRandom = 0;     // up to this much added at random
    float startSize = 0.2f;         // world units
    float endSizeMultiplier = 1;    // size at death = startSize * this
    Color startColor = Color::White();
    Color endColor = Color::White();  // colour at death (lerped over life)
    float gravityModifier = 0;      // multiples of 9.81 units/s^2 downwards
    float rateOverTime = 10;        // particles per second
    std::vector<ParticleBurst> bursts;
    ParticleShape shape = ParticleShape::Cone;
    float shapeRadius = 0.5f;       // sphere and cone base, world units
    float shapeAngle = 25;          // cone half angle, degrees
    Vec3 shapeBoxSize{1, 1, 1};     // box, world units
    ParticleSpace simulationSpace = ParticleSpace::Local;
    int maxParticles = 1000;
    int seed = 0;                   // 0: the global generator
    static void DescribeFields(FieldList<ParticleSystem>& f);

    // Starts (or restarts, when stopped) emitting from the beginning of a cycle.
    void Play();
    // Stops emitting; particles already out live out their lifetime.
    void Stop();
    // Removes every particle now (emission is not affected).
    void Clear();
    // Emits `count` particles now, whether playing or not.
    void Emit(int count);
    // Advances the simulation by `dt` seconds (Update does it with the frame's game time).
    void Simulate(float dt);

    bool isPlaying() const { return m_Playing; }
    bool IsAlive() const { return m_Playing || !m_Particles.empty(); }
    int particleCount() const { return static_cast<int>(m_Particles.size()); }
    const std::vector<Particle>& particles() const { return m_Particles; }
    // Seconds into the current cycle.
    float time() const { return m_Time; }
    // Colour and size of a particle now.
    Color ColorOf(const Particle& p) const;
    float SizeOf(const Particle& p) const;
    // World position of a particle (converts from local space when needed).
    Vec3 WorldPosition(const Particle& p) const;

    void Awake() override;
    void OnEnable() override;
    void Update() override;

private:
    float NextRandom();
    void EmitOne();
    void RunBursts(float from, float to);

    std::vector<Particle> m_Particles;
    float m_Time = 0;
    float m_EmitDebt = 0;  // fractional particles owed by the rate
    bool m_Playing = false;
    std::uint32_t m_Rng = 0;
};

}  // namespace platform
