/*
 * Runs particle systems through emission, limits, motion, presets and seeding. Make hands out a
 * stopped system with a fixed seed, the test sets its fields, and then either Play with stepped
 * frames or Emit with Simulate moves it on. The frame path tests timing; the direct path gives
 * exact control over one particle.
 */
#include <gtest/gtest.h>

#include <string>

#include "TestWorld.h"
#include "engine/data/SceneFile.h"
#include "engine/render/ParticleSystem.h"

namespace {

// A seeded system on its own object; frames of 1/60 s.
class RenderParticles : public testing::Test {
protected:
    // A new system may start playing by itself, so it is stopped before the caller sets its
    // fields. Pass play to run it on its defaults.
    eng::ParticleSystem* Make(bool play = false) {
        auto* go = w.Create("Fx");
        auto* p = go->AddComponent<eng::ParticleSystem>();
        p->seed = 42;
        p->Stop(true);
        if (play) p->Play();
        return p;
    }
    test::TestWorld w;
};

TEST_F(RenderParticles, EmitsAtItsRateAndEachParticleDiesAtItsLifetime) {
    auto* p = Make();
    p->emissionRate = 30;
    p->startLifetime = 10;
    p->Play();
    // 60 frames are one second, so a rate of 30 gives 30 particles, give or take one at the edges.
    // None dies yet with lifetimes around 10 s.
    w.Step(60);
    EXPECT_NEAR(p->particleCount(), 30, 1);
    p->Stop();
    EXPECT_FALSE(p->isPlaying());
    w.Step(60);
    EXPECT_NEAR(p->particleCount(), 30, 1) << "stopping lets the live ones finish";
    w.Run(12.5);  // lifetimes vary up to 1.2x
    EXPECT_EQ(p->particleCount(), 0);
}

TEST_F(RenderParticles, CapBurstAndClear) {
    auto* p = Make();
    p->maxParticles = 50;
    p->emissionRate = 0;
    p->burst = 500;
    p->Play();
    // The burst comes out within Play, before any frame is stepped, and the cap cuts 500 to 50.
    EXPECT_EQ(p->particleCount(), 50);
    p->Emit(10);
    EXPECT_EQ(p->particleCount(), 50);
    p->Clear();
    EXPECT_EQ(p->particleCount(), 0);
    p->Emit(7);
    EXPECT_EQ(p->particleCount(), 7);
    p->gameObject().SetActive(false);
    EXPECT_EQ(p->particleCount(), 0) << "a hidden effect starts afresh when shown";
}

TEST_F(RenderParticles, OneShotStopsAfterItsDuration) {
    auto* p = Make();
    p->looping = false;
    p->duration = 0.5f;
    p->emissionRate = 100;
    p->Play();
    w.Run(0.4);
    EXPECT_TRUE(p->isPlaying());
    const int made = p->particleCount();
    w.Run(0.2);
    EXPECT_FALSE(p->isPlaying());
    w.Run(0.3);
    // At 0.4 s emission has 0.1 s left, about 10 more at 100 a second; 12 leaves a little slack.
    EXPECT_LE(p->particleCount(), made + 12) << "no emission after the duration";
}

TEST_F(RenderParticles, GravityPullsAndConeAimsAlongUp) {
    auto* p = Make();
    p->emissionRate = 0;
    p->startSpeed = 2;
    // No angle and no radius leave no sideways spread, so the particle must go straight along the
    // object's up.
    p->shapeAngle = 0;
    p->shapeRadius = 0;
    p->gravity = 0;
    p->Emit(1);
    // The slowest start is 1.5 m/s, which covers 0.75 m in half a second, just over the 0.7
    // checked below.
    p->Simulate(0.5f);
    const eng::Particle q = p->particles().at(0);
    EXPECT_NEAR(q.position.x, 0, 1e-4f);
    EXPECT_GT(q.position.y, 0.7f);              // 2 m/s give or take 25%, half a second, straight up
    p->transform().SetEulerAngles({90, 0, 0});  // up now points along +Z
    p->Clear();
    p->startSpeed = 0;
    p->gravity = 1;
    p->Emit(1);
    // One step of a whole second: speed becomes -9.81 first and then moves the particle 9.81 m.
    // Gravity pulls along world Y although the object is turned.
    p->Simulate(1);
    EXPECT_NEAR(p->particles().at(0).position.y, -9.81f, 0.2f);  // v += g dt before moving
}

TEST_F(RenderParticles, PresetFillsWhatTheSceneLeftAtDefaults) {
    const eng::Json doc = eng::ParseJson(R"({"objects": [{"name": "Aura", "components": [
        {"type": "ParticleSystem", "preset": "aura", "startColor": "#40ff60", "seed": 3}]}]})");
    std::string error;
    ASSERT_TRUE(eng::SceneFile::LoadJson(doc, "aura.json", error)) << error;
    auto* p = w.engine.Find("Aura")->GetComponent<eng::ParticleSystem>();
    // A bare system given the same preset supplies the expected values, so the test needn't repeat
    // the preset's numbers.
    eng::ParticleSystem aura;
    ASSERT_TRUE(aura.ApplyPreset("aura"));
    EXPECT_EQ(p->emissionRate, aura.emissionRate);
    EXPECT_EQ(p->shape, eng::ParticleShape::Sphere);
    EXPECT_TRUE(p->additive);
    EXPECT_NEAR(p->startColor.g, 1, 1e-6f) << "the scene's colour wins";
    EXPECT_NEAR(p->startColor.r, 0x40 / 255.f, 1e-6f);
    EXPECT_TRUE(p->isPlaying()) << "plays on awake";

    eng::LogCapture log;
    const eng::Json unknown = eng::ParseJson(R"({"objects": [{"name": "Odd", "components": [
        {"type": "ParticleSystem", "preset": "confetti"}]}]})");
    // An unknown preset doesn't fail the load; the scene comes in and the name is logged.
    ASSERT_TRUE(eng::SceneFile::LoadJson(unknown, "odd.json", error));
    EXPECT_TRUE(log.ContainsPart("confetti"));
}

TEST_F(RenderParticles, SameSeedSameParticles) {
    auto* a = Make(true);
    auto* b = Make(true);
    w.Step(30);
    ASSERT_EQ(a->particleCount(), b->particleCount());
    // Without live particles the loop below would compare nothing and pass.
    ASSERT_GT(a->particleCount(), 0);
    for (int i = 0; i < a->particleCount(); ++i)
        EXPECT_EQ(a->particles()[static_cast<size_t>(i)].position, b->particles()[static_cast<size_t>(i)].position);
}

}  // namespace
