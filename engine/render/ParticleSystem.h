#pragma once
// Simple CPU particles: a stream from a cone or a sphere, each particle moving, growing and
// fading over its life. Drawn as soft camera-facing discs after the opaque geometry.
//
// A preset ("smoke", "sparks", "aura", "dust") fills in every setting a scene file leaves
// at its default, so { "type": "ParticleSystem", "preset": "aura", "startColor": "#40ff60" }
// is a green aura.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/data/Json.h"

namespace eng {

enum class ParticleShape { Cone = 0, Sphere = 1 };

struct Particle {
    Vec3 position{};
    Vec3 velocity{};
    float age = 0;
    float lifetime = 1;
    float sizeScale = 1;  // per-particle variation
};

class ParticleSystem : public Behaviour {
public:
    std::string preset;
    bool playOnAwake = true;
    bool looping = true;
    float duration = 5;       // seconds of emission when not looping
    float emissionRate = 10;  // particles per second
    int burst = 0;            // emitted at once on Play
    int maxParticles = 200;
    float startLifetime = 2;
    float startSpeed = 1;
    float startSize = 0.2f;
    float endSize = 0.4f;
    Color startColor{1, 1, 1, 1};
    Color endColor{1, 1, 1, 0};
    float gravity = 0;  // multiples of 9.81 m/s² downwards; negative rises
    float drag = 0;     // fraction of speed lost per second
    ParticleShape shape = ParticleShape::Cone;
    float shapeAngle = 25;     // cone half angle, degrees, around the object's up
    float shapeRadius = 0.1f;  // where particles start
    bool additive = false;
    bool worldSpace = true;  // false: particles move with the object
    int seed = 0;            // 0: from the shared random source

    static void Describe(TypeBuilder<ParticleSystem>& t);
    // Sets every setting of a preset; false for an unknown name.
    bool ApplyPreset(const std::string& name, bool onlyDefaults = false);

    void Play();
    void Stop(bool clear = false);  // no new particles; the live ones finish unless clear
    void Clear();
    void Emit(int count);
    bool isPlaying() const { return playing_; }
    int particleCount() const { return static_cast<int>(particles_.size()); }
    const std::vector<Particle>& particles() const { return particles_; }
    // Advances by dt; Update calls it with the frame's delta.
    void Simulate(float dt);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    float Rand01();
    std::vector<Particle> particles_;
    bool playing_ = false;
    float time_ = 0;
    float emitDebt_ = 0;
    uint64_t rng_ = 0;
    int seededWith_ = 0;
};

}  // namespace eng
