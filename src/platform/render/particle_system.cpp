/*
 * Simulates particles on the CPU: Update passes the frame's time to Simulate, which ages and moves
 * the particles already out and then, while playing, emits new ones from the rate and the bursts.
 * Emission of every kind ends in EmitOne, which enforces maxParticles and samples the shape.
 * Positions and velocities are kept in the simulation space, so placing a local particle in the
 * world takes WorldPosition.
 */
#include "platform/render/particle_system.h"

#include <algorithm>
#include <cmath>

#include "platform/core/random.h"
#include "platform/runtime/time.h"

namespace platform {

RUNNER_REGISTER_TYPE(ParticleSystem)

namespace {
constexpr float k_Gravity = 9.81f;  // units per second squared
}

void ParticleBurst::DescribeFields(FieldList<ParticleBurst>& f) {
    f.Add("time", &ParticleBurst::time).Range(0, 3600);
    f.Add("count", &ParticleBurst::count).Range(0, 10000);
}

void ParticleSystem::DescribeFields(FieldList<ParticleSystem>& f) {
    f.Inherit<Renderer>();
    f.Add("looping", &ParticleSystem::looping);
    f.Add("duration", &ParticleSystem::duration).Range(0.001, 3600);
    f.Add("playOnAwake", &ParticleSystem::playOnAwake);
    f.Add("startLifetime", &ParticleSystem::startLifetime).Range(0, 3600);
    f.Add("startLifetimeRandom", &ParticleSystem::startLifetimeRandom).Range(0, 3600);
    f.Add("startSpeed", &ParticleSystem::startSpeed).Range(-1000, 1000);
    f.Add("startSpeedRandom", &ParticleSystem::startSpeedRandom).Range(0, 1000);
    f.Add("startSize", &ParticleSystem::startSize).Range(0, 1000);
    f.Add("endSizeMultiplier", &ParticleSystem::endSizeMultiplier).Range(0, 100);
    f.Add("startColor", &ParticleSystem::startColor);
    f.Add("endColor", &ParticleSystem::endColor);
    f.Add("gravityModifier", &ParticleSystem::gravityModifier).Range(-100, 100);
    f.Add("rateOverTime", &ParticleSystem::rateOverTime).Range(0, 10000);
    f.Add("bursts", &ParticleSystem::bursts);
    f.Add("shape", &ParticleSystem::shape).Range(0, 2);
    f.Add("shapeRadius", &ParticleSystem::shapeRadius).Range(0, 1000);
    f.Add("shapeAngle", &ParticleSystem::shapeAngle).Range(0, 90);
    f.Add("shapeBoxSize", &ParticleSystem::shapeBoxSize);
    f.Add("simulationSpace", &ParticleSystem::simulationSpace).Range(0, 1);
    f.Add("maxParticles", &ParticleSystem::maxParticles).Range(0, 10000);
    f.Add("seed", &ParticleSystem::seed).Range(INT32_MIN, INT32_MAX);
}

void ParticleSystem::Awake() { m_Particles.reserve(static_cast<std::size_t>(std::max(0, maxParticles))); }

void ParticleSystem::OnEnable() {
    Renderer::OnEnable();
    // Showing an effect's object starts it afresh (a knock-out burst plays each time it is shown).
    if (playOnAwake) {
        // Play returns early while playing, so the flag is dropped first; Clear comes before Play,
        // which may emit bursts that Clear would remove.
        m_Playing = false;
        Clear();
        Play();
    }
}

void ParticleSystem::Update() { Simulate(Time::deltaTime()); }

void ParticleSystem::Play() {
    if (m_Playing) return;
    m_Playing = true;
    m_Time = 0;
    m_Rng = static_cast<std::uint32_t>(seed);
    m_EmitDebt = 0;
    if (m_Particles.capacity() < static_cast<std::size_t>(std::max(0, maxParticles)))
        m_Particles.reserve(static_cast<std::size_t>(maxParticles));
    // Bursts at time 0 go out at once, as the effect appears.
    RunBursts(-1.0f, 0.0f);
}

void ParticleSystem::Stop() { m_Playing = false; }

void ParticleSystem::Clear() { m_Particles.clear(); }

void ParticleSystem::Emit(int count) {
    for (int i = 0; i < count; ++i) EmitOne();
}

float ParticleSystem::NextRandom() {
    if (seed == 0) return Random::value();
    // xorshift32: a private sequence per effect, reproducible from its seed.
    if (m_Rng == 0) m_Rng = static_cast<std::uint32_t>(seed) ? static_cast<std::uint32_t>(seed) : 1u;
    // A zero state would stay zero through these shifts, hence the reseeding above.
    m_Rng ^= m_Rng << 13;
    m_Rng ^= m_Rng >> 17;
    m_Rng ^= m_Rng << 5;
    // The top 24 bits fit a float exactly, so the result can be 0 but never 1.
    return static_cast<float>(m_Rng >> 8) / static_cast<float>(1u << 24);
}

void ParticleSystem::EmitOne() {
    if (static_cast<int>(m_Particles.size()) >= maxParticles) return;
    Vec3 pos, dir;
    switch (shape) {
        case ParticleShape::Sphere: {
            // Uniform direction: z uniform in [-1, 1], angle uniform.
            float z = NextRandom() * 2 - 1, a = NextRandom() * 2 * math::k_Pi;
            float r = std::sqrt(std::max(0.0f, 1 - z * z));
            dir = {r * std::cos(a), r * std::sin(a), z};
            // The cube root fills the volume evenly: a draw of 0.125 gives half the radius, which
            // encloses an eighth of the volume.
            pos = dir * (shapeRadius * std::cbrt(NextRandom()));
            break;
        }
        case ParticleShape::Cone: {
            // The square root spreads points evenly over the disc: a draw of 0.25 gives half the
            // radius, which encloses a quarter of the area.
            float a = NextRandom() * 2 * math::k_Pi, d = std::sqrt(NextRandom());
            Vec3 radial{std::cos(a) * d, std::sin(a) * d, 0};
            pos = radial * shapeRadius;
            // Particles further out lean further out, up to the cone's half angle.
            float spread = std::tan(math::Clamp(shapeAngle, 0.0f, 89.0f) * math::k_Deg2Rad);
            dir = Vec3{radial.x * spread, radial.y * spread, 1}.Normalized();
            break;
        }
        case ParticleShape::Box: {
            // Braces evaluate left to right, so a seeded system draws x, y and z in a fixed order.
            pos = {(NextRandom() - 0.5f) * shapeBoxSize.x, (NextRandom() - 0.5f) * shapeBoxSize.y,
                   (NextRandom() - 0.5f) * shapeBoxSize.z};
            dir = Vec3::Forward();
            break;
        }
    }
    Particle p;
    p.lifetime = std::max(0.0f, startLifetime + startLifetimeRandom * NextRandom());
    float speed = startSpeed + startSpeedRandom * NextRandom();
    p.size = startSize;
    if (simulationSpace == ParticleSpace::World) {
        const Transform& t = transform();
        p.position = t.TransformPoint(pos);
        p.velocity = t.TransformDirection(dir) * speed;
    } else {
        p.position = pos;
        p.velocity = dir * speed;
    }
    if (p.lifetime <= 0) return;
    m_Particles.push_back(p);
}

void ParticleSystem::RunBursts(float from, float to) {
    for (const ParticleBurst& b : bursts)
        if (b.time > from && b.time <= to) Emit(b.count);
}

void ParticleSystem::Simulate(float dt) {
    if (dt <= 0) return;
    // Age and move what is out; drop the dead (order does not matter).
    Vec3 gravity{0, -k_Gravity * gravityModifier, 0};
    // WorldPosition turns local particles with the object, so world down is turned the other way
    // first and they still fall straight down.
    if (simulationSpace == ParticleSpace::Local) gravity = transform().rotation().Inverse() * gravity;
    for (std::size_t i = 0; i < m_Particles.size();) {
        Particle& p = m_Particles[i];
        p.age += dt;
        if (p.age >= p.lifetime) {
            // The last particle takes the dead one's place and i stays put, so the moved one is
            // aged in this pass too.
            p = m_Particles.back();
            m_Particles.pop_back();
            continue;
        }
        p.velocity += gravity * dt;
        p.position += p.velocity * dt;
        ++i;
    }
    // Comes after the ageing so that particles already out live on when emission has stopped.
    if (!m_Playing) return;

    float cycle = std::max(duration, 1e-3f);
    float remaining = dt;
    // A long frame may cross the end of several cycles: walk them in order.
    while (remaining > 0 && m_Playing) {
        // Stops at the cycle's end: with a duration of 5, time 4.9 and 0.3 left, the steps are 0.1
        // and then 0.2 in the next cycle.
        float step = std::min(remaining, cycle - m_Time);
        float from = m_Time, to = m_Time + step;
        // Fractions carry over between frames: at 10 a second and steps of 0.016 the debt grows by
        // 0.16, and the seventh step reaches 1.12, emits one and keeps 0.12.
        m_EmitDebt += rateOverTime * step;
        int n = static_cast<int>(m_EmitDebt);
        m_EmitDebt -= n;
        Emit(n);
        RunBursts(from, to);
        m_Time = to;
        remaining -= step;
        if (m_Time >= cycle) {
            if (looping) {
                m_Time = 0;
                RunBursts(-1.0f, 0.0f);
            } else {
                // Ends the loop too, so the rest of a long frame emits nothing.
                m_Playing = false;
            }
        }
    }
}

Color ParticleSystem::ColorOf(const Particle& p) const { return Color::Lerp(startColor, endColor, p.normalizedAge()); }

float ParticleSystem::SizeOf(const Particle& p) const {
    // A size of 0.2 with a multiplier of 0.5 is 0.2 * 0.75 = 0.15 at half its life.
    return p.size * math::LerpUnclamped(1.0f, endSizeMultiplier, p.normalizedAge());
}

Vec3 ParticleSystem::WorldPosition(const Particle& p) const {
    return simulationSpace == ParticleSpace::World ? p.position : transform().TransformPoint(p.position);
}

}  // namespace platform
