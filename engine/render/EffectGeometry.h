#pragma once
// The camera-facing geometry of sprites, lines and particles, built on the CPU each frame
// into one vertex list cut into batches (internal to the renderer; tested on its own).
#include <cstdint>
#include <vector>

#include "engine/core/Math.h"

namespace eng {

class Texture;
class SpriteRenderer;
class LineRenderer;
class ParticleSystem;

struct EffectVertex {
    Vec3 pos;
    Vec2 uv;
    Vec4 color;  // linear rgb, alpha
};

struct EffectBatch {
    const Texture* texture = nullptr;  // null: white
    bool soft = false;                 // particles: a soft disc instead of a texture
    bool additive = false;
    uint32_t first = 0;  // vertex range, triangles
    uint32_t count = 0;
    float depth = 0;  // distance along the view, for back-to-front order
};

class EffectGeometry {
public:
    // camRight/camUp: the view's axes in world space.
    void Begin(const Vec3& camPos, const Vec3& camForward, const Vec3& camRight, const Vec3& camUp);
    void AddSprite(const SpriteRenderer& s);
    void AddLine(const LineRenderer& l);
    void AddParticles(const ParticleSystem& p);
    // Farthest first, so blending composes correctly.
    void SortBackToFront();

    std::vector<EffectVertex> vertices;
    std::vector<EffectBatch> batches;

private:
    void Quad(const Vec3& c, const Vec3& right, const Vec3& up, const Vec4& uv, const Vec4& color);
    float Depth(const Vec3& p) const { return glm::dot(p - camPos_, camForward_); }
    Vec3 camPos_{}, camForward_{0, 0, 1}, camRight_{1, 0, 0}, camUp_{0, 1, 0};
};

// sRGB colour to the linear values the shaders blend.
Vec4 LinearColor(const Color& c);

}  // namespace eng
