// Pins down particle effects: emission over time and in bursts, stopping,
// the end of a non-looping effect, restarting when shown again, lifetime,
// gravity, the particle cap, reproducibility from a seed, and that the
// frame record counts particles in the camera's culling mask only.
#include <gtest/gtest.h>

#include "platform/render/rendering_system.h"
#include "platform/runtime/engine.h"

using namespace platform;

namespace {

constexpr float k_ParticleStep = 0.1f;

ParticleSystem* MakeEffect(bool playOnAwake = false) {
    SceneObject* o = CreateObject("Effect");
    o->SetActive(false);
    auto* p = o->AddComponent<ParticleSystem>();
    p->playOnAwake = playOnAwake;
    p->startLifetime = 10;
    p->rateOverTime = 10;
    p->duration = 2;
    p->seed = 7;
    o->SetActive(true);
    return p;
}

TEST(Particles, RateEmitsOverTimeAndStopEndsEmission) {
    Engine engine;
    ParticleSystem* p = MakeEffect();
    EXPECT_FALSE(p->isPlaying());
    engine.Tick(k_ParticleStep);
    EXPECT_EQ(p->particleCount(), 0);  // not played yet

    p->Play();
    for (int i = 0; i < 10; ++i) engine.Tick(k_ParticleStep);  // 1 s at 10 per second
    EXPECT_EQ(p->particleCount(), 10);
    p->Stop();
    EXPECT_FALSE(p->isPlaying());
    EXPECT_TRUE(p->IsAlive());  // its particles still live
    for (int i = 0; i < 5; ++i) engine.Tick(k_ParticleStep);
    EXPECT_EQ(p->particleCount(), 10);
    p->Clear();
    EXPECT_EQ(p->particleCount(), 0);
    EXPECT_FALSE(p->IsAlive());
}

TEST(Particles, FractionalRatesAccumulate) {
    Engine engine;
    ParticleSystem* p = MakeEffect();
    p->rateOverTime = 3;  // 0.3 per frame: none in most frames, yet 3 a second
    p->Play();
    for (int i = 0; i < 10; ++i) engine.Tick(k_ParticleStep);
    EXPECT_NEAR(p->particleCount(), 3, 1);
    for (int i = 0; i < 10; ++i) engine.Tick(k_ParticleStep);
    EXPECT_NEAR(p->particleCount(), 6, 1);
}

TEST(Particles, NonLoopingEffectEndsAfterItsDurationAndParticlesDie) {
    Engine engine;
    ParticleSystem* p = MakeEffect();
    p->looping = false;
    p->startLifetime = 0.5f;
    p->rateOverTime = 0;
    p->bursts = {{0, 20}, {1.0f, 5}, {3.0f, 100}};  // the last is past the duration: never
    p->Play();
    EXPECT_EQ(p->particleCount(), 20);  // the burst at 0 goes out on Play
    for (int i = 0; i < 11; ++i) engine.Tick(k_ParticleStep);
    EXPECT_EQ(p->particleCount(), 5);  // the first burst died, the 1 s burst lives
    EXPECT_TRUE(p->isPlaying());
    for (int i = 0; i < 10; ++i) engine.Tick(k_ParticleStep);  // past 2 s
    EXPECT_FALSE(p->isPlaying());
    for (int i = 0; i < 10; ++i) engine.Tick(k_ParticleStep);
    EXPECT_EQ(p->particleCount(), 0);
    EXPECT_FALSE(p->IsAlive());
}

TEST(Particles, LoopingEffectRepeatsItsBursts) {
    Engine engine;
    ParticleSystem* p = MakeEffect();
    p->rateOverTime = 0;
    p->duration = 1;
    p->bursts = {{0.5f, 4}};
    p->Play();
    for (int i = 0; i < 30; ++i) engine.Tick(k_ParticleStep);  // 3 cycles
    EXPECT_EQ(p->particleCount(), 12);
    EXPECT_TRUE(p->isPlaying());
    // One long frame crossing two cycle ends still fires every burst once.
    p->Clear();
    p->Simulate(2.0f);
    EXPECT_EQ(p->particleCount(), 8);
}

TEST(Particles, PlayOnAwakeRestartsWhenShownAgain) {
    Engine engine;
    ParticleSystem* p = MakeEffect(true);
    p->bursts = {{0, 30}};
    p->rateOverTime = 0;
    p->sceneObject().SetActive(false);
    p->sceneObject().SetActive(true);
    EXPECT_TRUE(p->isPlaying());
    EXPECT_EQ(p->particleCount(), 30);
    engine.Tick(k_ParticleStep);
    p->sceneObject().SetActive(false);
    p->sceneObject().SetActive(true);
    EXPECT_EQ(p->particleCount(), 30);  // cleared, then the burst again
    EXPECT_FLOAT_EQ(p->time(), 0.0f);
}

TEST(Particles, GravityPullsDownAndColourAndSizeFollowAge) {
    Engine engine;
    ParticleSystem* p = MakeEffect();
    p->startSpeed = 0;
    p->gravityModifier = 1;
    p->simulationSpace = ParticleSpace::World;
    p->startColor = Color::White();
    p->endColor = Color::Clear();
    p->startSize = 1;
    p->endSizeMultiplier = 0;
    p->startLifetime = 2;
    p->Emit(1);
    Vec3 start = p->particles()[0].position;
    for (int i = 0; i < 10; ++i) engine.Tick(k_ParticleStep);  // 1 s of free fall
    const Particle& q = p->particles()[0];
    EXPECT_LT(q.position.y, start.y - 4.0f);
    EXPECT_GT(q.position.y, start.y - 6.0f);
    EXPECT_NEAR(p->ColorOf(q).a, 0.5f, 1e-4f);
    EXPECT_NEAR(p->SizeOf(q), 0.5f, 1e-4f);
}

TEST(Particles, PausedGameTimeFreezesThem) {
    Engine engine;
    ParticleSystem* p = MakeEffect();
    p->Play();
    engine.SetTimeScale(0);
    for (int i = 0; i < 10; ++i) engine.Tick(k_ParticleStep);
    EXPECT_EQ(p->particleCount(), 0);
}

TEST(Particles, CapAndShapesStayInsideTheirVolumes) {
    Engine engine;
    ParticleSystem* p = MakeEffect();
    p->maxParticles = 50;
    p->Emit(80);
    EXPECT_EQ(p->particleCount(), 50);

    struct ShapeCase {
        ParticleShape shape;
        float maxDistance;
    };
    p->shapeRadius = 2;
    p->shapeBoxSize = {1, 1, 1};
    for (ShapeCase c : {ShapeCase{ParticleShape::Sphere, 2.0f}, ShapeCase{ParticleShape::Cone, 2.0f},
                        ShapeCase{ParticleShape::Box, 0.8661f}}) {
        p->Clear();
        p->shape = c.shape;
        p->Emit(50);
        for (const Particle& q : p->particles()) {
            EXPECT_LE(q.position.Length(), c.maxDistance + 1e-4f);
            if (c.shape != ParticleShape::Sphere) {
                EXPECT_GT(q.velocity.z, 0.0f);  // along the axis
            }
        }
    }
}

TEST(Particles, SameSeedGivesTheSameParticles) {
    auto run = [](int seed, std::uint32_t globalSeed) {
        EngineConfig cfg;
        cfg.seed = globalSeed;
        Engine engine(cfg);
        ParticleSystem* p = MakeEffect();
        p->seed = seed;
        p->shape = ParticleShape::Sphere;
        p->Play();
        for (int i = 0; i < 10; ++i) engine.Tick(k_ParticleStep);
        std::vector<float> xs;
        for (const Particle& q : p->particles()) xs.push_back(q.position.x);
        return xs;
    };
    EXPECT_EQ(run(7, 1), run(7, 2));   // own seed: independent of the global generator
    EXPECT_NE(run(7, 1), run(8, 1));
    EXPECT_EQ(run(0, 3), run(0, 3));   // global generator: reproducible from the game's seed
    EXPECT_NE(run(0, 3), run(0, 4));
}

TEST(Particles, FrameRecordCountsParticlesInTheCullingMask) {
    Engine engine;
    SceneObject* camObj = CreateObject("Camera");
    camObj->transform().SetPosition({0, 0, -10});
    auto* cam = camObj->AddComponent<Camera>();
    cam->cullingMask = 1 << 0;
    ParticleSystem* a = MakeEffect();
    ParticleSystem* b = MakeEffect();
    b->sceneObject().SetLayer(5);
    a->Emit(7);
    b->Emit(9);
    engine.Tick(k_ParticleStep);
    const RenderStats& s = RenderingSystem::Get().stats();
    EXPECT_EQ(s.particles, 7);
    EXPECT_EQ(s.particleSystems, 1);
    cam->cullingMask = -1;
    engine.Tick(k_ParticleStep);
    EXPECT_EQ(RenderingSystem::Get().stats().particles, 16);
}

}  // namespace
