/*
 * Emits, moves and retires particles on the CPU, with settings that can be filled in from a named
 * preset. Awake applies the preset, OnEnable may start playback, and Update passes the frame's
 * delta to Simulate, which moves the live particles, drops the expired ones and then calls Emit
 * for new ones. Play, Stop and Simulate share the playing flag, the clock and the fraction of a
 * particle still owed. Random numbers come from Rand01, which follows either the system's own seed
 * or the shared source.
 */
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/EnabledList.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/data/TypeRegistry.h"

namespace eng {

void ParticleSystem::Describe(TypeBuilder<ParticleSystem>& t) {
    t.Field("preset", &ParticleSystem::preset)
        .Field("playOnAwake", &ParticleSystem::playOnAwake)
        .Field("looping", &ParticleSystem::looping)
        .Field("duration", &ParticleSystem::duration)
        .Field("emissionRate", &ParticleSystem::emissionRate)
        .Field("burst", &ParticleSystem::burst)
        .Field("maxParticles", &ParticleSystem::maxParticles)
        .Field("startLifetime", &ParticleSystem::startLifetime)
        .Field("startSpeed", &ParticleSystem::startSpeed)
        .Field("startSize", &ParticleSystem::startSize)
        .Field("endSize", &ParticleSystem::endSize)
        .Field("startColor", &ParticleSystem::startColor)
        .Field("endColor", &ParticleSystem::endColor)
        .Field("gravity", &ParticleSystem::gravity)
        .Field("drag", &ParticleSystem::drag)
        .Field("shape", &ParticleSystem::shape)
        .Field("shapeAngle", &ParticleSystem::shapeAngle)
        .Field("shapeRadius", &ParticleSystem::shapeRadius)
        .Field("additive", &ParticleSystem::additive)
        .Field("worldSpace", &ParticleSystem::worldSpace)
        .Field("seed", &ParticleSystem::seed);
}

namespace {

// Only dust touches burst, looping and duration; the other presets leave those as they were. An
// unknown name changes nothing, so ApplyPreset checks the name first.
void SetPreset(ParticleSystem& p, const std::string& name) {
    if (name == "smoke") {
        p.emissionRate = 12, p.maxParticles = 120, p.startLifetime = 3.5f, p.startSpeed = 0.5f;
        p.startSize = 0.35f, p.endSize = 1.4f, p.startColor = {0.55f, 0.55f, 0.55f, 0.35f};
        p.endColor = {0.35f, 0.35f, 0.35f, 0}, p.gravity = -0.03f, p.drag = 0.3f;
        p.shape = ParticleShape::Cone, p.shapeAngle = 15, p.shapeRadius = 0.2f, p.additive = false;
    } else if (name == "sparks") {
        p.emissionRate = 40, p.maxParticles = 200, p.startLifetime = 0.6f, p.startSpeed = 3.5f;
        p.startSize = 0.05f, p.endSize = 0.02f, p.startColor = {1, 0.8f, 0.35f, 1};
        p.endColor = {1, 0.3f, 0.05f, 0}, p.gravity = 1, p.drag = 0.5f;
        p.shape = ParticleShape::Cone, p.shapeAngle = 35, p.shapeRadius = 0.02f, p.additive = true;
    } else if (name == "aura") {
        p.emissionRate = 25, p.maxParticles = 150, p.startLifetime = 1.2f, p.startSpeed = 0.25f;
        p.startSize = 0.12f, p.endSize = 0.02f, p.startColor = {0.3f, 1, 0.4f, 0.8f};
        p.endColor = {0.1f, 0.8f, 0.2f, 0}, p.gravity = -0.05f, p.drag = 0.2f;
        p.shape = ParticleShape::Sphere, p.shapeAngle = 25, p.shapeRadius = 0.25f, p.additive = true;
    } else if (name == "dust") {
        p.emissionRate = 0, p.burst = 60, p.looping = false, p.duration = 0.1f, p.maxParticles = 80;
        p.startLifetime = 2.5f, p.startSpeed = 1.2f, p.startSize = 0.3f, p.endSize = 1;
        p.startColor = {0.6f, 0.55f, 0.5f, 0.5f}, p.endColor = {0.5f, 0.45f, 0.4f, 0}, p.gravity = 0.1f;
        p.drag = 1.2f, p.shape = ParticleShape::Sphere, p.shapeRadius = 0.5f, p.additive = false;
    }
}

}  // namespace

bool ParticleSystem::ApplyPreset(const std::string& name, bool onlyDefaults) {
    if (name != "smoke" && name != "sparks" && name != "aura" && name != "dust") return false;
    ParticleSystem look;
    SetPreset(look, name);
    if (!onlyDefaults) {
        SetPreset(*this, name);
        return true;
    }
    // A setting still equal to its default was not given by the scene: take the preset's.
    const ParticleSystem defaults;
    // Fields are compared in their written-out form, by value alone. Under aura, an emissionRate
    // still at 10 becomes 25, while a startColor that differs from white stays as it is.
    for (const FieldInfo& f : FieldTable<ParticleSystem>().fields) {
        if (f.name == "preset") continue;
        if (f.write(this, nullptr) == f.write(&defaults, nullptr))
            f.read(this, f.write(&look, nullptr), nullptr, f.name);
    }
    return true;
}

// Returns a value from 0 up to but not including 1. The sequence restarts only when seed changes,
// not on each Play. Seed 0 leaves rng_ at 0, which selects the shared source; any other seed times
// the odd constant stays nonzero, as xorshift needs, since a zero state would never leave zero.
float ParticleSystem::Rand01() {
    if (seed != seededWith_) {
        seededWith_ = seed;
        rng_ = static_cast<uint64_t>(seed) * 0x9E3779B97F4A7C15ull;
    }
    if (rng_ == 0) return Random::Value01();
    // xorshift64*: a fixed seed gives the same particles in every run.
    rng_ ^= rng_ >> 12;
    rng_ ^= rng_ << 25;
    rng_ ^= rng_ >> 27;
    // The top 24 bits divided by 2^24 fit a float exactly, so the result cannot round up to 1.
    return static_cast<float>((rng_ * 2685821657736338717ull) >> 40) / static_cast<float>(1 << 24);
}

// The preset has to be in place before Play reads burst, or dust would start without its 60
// particles.
void ParticleSystem::Awake() {
    if (!preset.empty() && !ApplyPreset(preset, true))
        Log::Errorf("{}: unknown particle preset '{}' (smoke, sparks, aura, dust)", name(), preset);
}

void ParticleSystem::OnEnable() {
    EnabledList<ParticleSystem>::Add(this);
    if (playOnAwake) Play();
}

// Dropping the live particles here means a system enabled again starts empty instead of resuming
// old ones.
void ParticleSystem::OnDisable() {
    EnabledList<ParticleSystem>::Remove(this);
    playing_ = false;
    particles_.clear();
}

void ParticleSystem::Update() { Simulate(Time::deltaTime()); }

// Restarts the clock and the emission debt but keeps live particles, so calling it again adds
// another burst on top of them, up to maxParticles.
void ParticleSystem::Play() {
    playing_ = true;
    time_ = 0;
    emitDebt_ = 0;
    if (burst > 0) Emit(burst);
}

void ParticleSystem::Stop(bool clear) {
    playing_ = false;
    if (clear) Clear();
}

void ParticleSystem::Clear() { particles_.clear(); }

// Works whether or not the system is playing. Particles beyond maxParticles are dropped, not
// queued. With a fixed seed, the order of the Rand01 calls below is part of the result: moving one
// changes every later particle.
void ParticleSystem::Emit(int count) {
    const Mat4 m = transform().localToWorldMatrix();
    const Vec3 up = glm::normalize(Vec3(m[1]));
    const Vec3 right = glm::normalize(Vec3(m[0]));
    const Vec3 fwd = glm::normalize(Vec3(m[2]));
    const Vec3 origin = worldSpace ? Vec3(m[3]) : Vec3(0);
    for (int i = 0; i < count && static_cast<int>(particles_.size()) < std::max(0, maxParticles); ++i) {
        Vec3 dir;
        Vec3 start;
        const float a = Rand01() * 6.2831853f;
        if (shape == ParticleShape::Sphere) {
            // A height spread evenly over -1..1 together with an even angle covers the sphere
            // evenly; picking two even angles would crowd the poles.
            const float z = Rand01() * 2 - 1, r = std::sqrt(std::max(0.f, 1 - z * z));
            dir = Vec3(r * std::cos(a), z, r * std::sin(a));
            // The cube root spreads starts evenly through the volume: a draw of 0.125 gives half
            // the radius, and that inner ball holds an eighth of the volume.
            start = dir * (shapeRadius * std::cbrt(Rand01()));
            // The full matrix keeps the object's scale, so a stretched object emits from an
            // ellipsoid. The cone below uses unit axes and ignores scale.
            if (worldSpace) dir = glm::mat3(m) * dir, start = glm::mat3(m) * start;
        } else {
            // Uniform over the cone's cap around the object's up.
            const float cosMax = std::cos(glm::radians(std::clamp(shapeAngle, 0.f, 180.f)));
            // At a shapeAngle of 25, cosMax is about 0.906 and c falls evenly between that and 1,
            // which gives equal areas of the cap equal chances.
            const float c = 1 - Rand01() * (1 - cosMax), s = std::sqrt(std::max(0.f, 1 - c * c));
            const Vec3 local(s * std::cos(a), c, s * std::sin(a));
            const float rr = shapeRadius * std::sqrt(Rand01());
            // The disc shares angle a with the direction, so particles fan outwards from where
            // they start.
            const Vec3 disc(rr * std::cos(a), 0, rr * std::sin(a));
            if (worldSpace) {
                dir = right * local.x + up * local.y + fwd * local.z;
                start = right * disc.x + fwd * disc.z;
            } else {
                dir = local;
                start = disc;
            }
        }
        Particle p;
        p.position = origin + start;
        // Speed varies from 0.75 to 1.25 times startSpeed. The direction is normalised again
        // because the sphere's may carry the object's scale, and a zero length must not be divided
        // by.
        p.velocity = glm::length(dir) > 0 ? glm::normalize(dir) * startSpeed * (0.75f + 0.5f * Rand01()) : Vec3(0);
        p.lifetime = std::max(0.01f, startLifetime * (0.8f + 0.4f * Rand01()));
        p.sizeScale = 0.8f + 0.4f * Rand01();
        particles_.push_back(p);
    }
}

void ParticleSystem::Simulate(float dt) {
    if (dt <= 0) return;
    const Vec3 g(0, -9.81f * gravity, 0);
    // With drag 0.5 and a step of 0.02, 0.99 of the velocity is kept. The floor at 0 makes a long
    // step stop a particle instead of reversing it.
    const float keep = std::max(0.f, 1 - drag * dt);
    for (Particle& p : particles_) {
        p.age += dt;
        p.velocity = (p.velocity + g * dt) * keep;
        p.position += p.velocity * dt;
    }
    // Expired particles go before Emit runs, so their places under maxParticles are free in the
    // same step. This also runs after Stop, letting the live ones finish.
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });
    if (!playing_) return;
    time_ += dt;
    if (!looping && time_ >= duration) {
        playing_ = false;
        return;
    }
    // The fraction carries over between steps: at 10 per second and steps of 0.016 the debt grows
    // by 0.16, reaches 1.12 on the seventh step, emits one and keeps 0.12. Whole particles are
    // deducted even when the cap turns them away, so no backlog builds up.
    emitDebt_ += emissionRate * dt;
    const int n = static_cast<int>(emitDebt_);
    emitDebt_ -= static_cast<float>(n);
    if (n > 0) Emit(n);
}

}  // namespace eng

ENG_REGISTER_COMPONENT(eng::ParticleSystem)
