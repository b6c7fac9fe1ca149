/*
 * Turns sprites, lines and particle systems into triangles in one shared vertex list, with one
 * batch per object recording its vertex range, blending and view depth. Begin must come first in a
 * frame, since it empties both lists and stores the camera axes that the Add methods use for
 * facing and depth. Sorting comes after the last Add and reorders only the batches; their ranges
 * stay valid because the vertices do not move.
 */
#include "engine/render/EffectGeometry.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"

namespace eng {

Vec4 LinearColor(const Color& c) {
    // Gamma 2, as the shaders encode the output with a square root: a fully fogged surface
    // then shows exactly the fog colour the designer picked.
    auto lin = [](float v) { return v <= 0 ? 0.f : v * v; };
    // A channel of 0.5 becomes 0.25. Alpha is coverage rather than light, so it is passed through
    // unchanged.
    return {lin(c.r), lin(c.g), lin(c.b), c.a};
}

void EffectGeometry::Begin(const Vec3& camPos, const Vec3& camForward, const Vec3& camRight, const Vec3& camUp) {
    vertices.clear();
    batches.clear();
    camPos_ = camPos;
    camForward_ = camForward;
    camRight_ = camRight;
    camUp_ = camUp;
}

void EffectGeometry::Quad(const Vec3& c, const Vec3& right, const Vec3& up, const Vec4& uv, const Vec4& color) {
    // uv is (u0, v0) top-left to (u1, v1) bottom-right of the image.
    const EffectVertex tl{c - right + up, {uv.x, uv.y}, color};
    const EffectVertex tr{c + right + up, {uv.z, uv.y}, color};
    const EffectVertex br{c + right - up, {uv.z, uv.w}, color};
    const EffectVertex bl{c - right - up, {uv.x, uv.w}, color};
    // right and up are half extents, so the quad spans twice each. The two triangles share the
    // diagonal from bl to tr.
    vertices.insert(vertices.end(), {bl, br, tr, bl, tr, tl});
}

void EffectGeometry::AddSprite(const SpriteRenderer& s) {
    const Sprite sprite = s.GetSprite();
    const Transform& t = s.transform();
    const Vec3 scale = t.lossyScale();
    Vec3 right, up;
    if (s.billboard) {
        right = camRight_;
        up = camUp_;
    } else {
        // The front faces -Z, towards a viewer looking along the object's forward, who sees
        // the object's +X on the right.
        right = t.right();
        up = t.up();
    }
    // Half the size, because Quad extends both ways from the centre: size 2 at scale -3 gives 3.
    // The absolute value means a negative scale does not mirror the image.
    right *= s.size.x * 0.5f * std::abs(scale.x);
    up *= s.size.y * 0.5f * std::abs(scale.y);
    EffectBatch b;
    b.texture = sprite.texture.get();
    b.additive = s.additive;
    b.first = static_cast<uint32_t>(vertices.size());
    b.depth = Depth(t.position());
    Quad(t.position(), right, up, sprite.Valid() ? sprite.uvRect : Vec4(0, 0, 1, 1), LinearColor(s.color));
    b.count = static_cast<uint32_t>(vertices.size()) - b.first;
    batches.push_back(b);
}

void EffectGeometry::AddLine(const LineRenderer& l) {
    const std::vector<Vec3> pts = l.WorldPositions();
    if (pts.size() < 2 || l.width <= 0) return;
    const Vec4 color = LinearColor(l.color);
    const float half = l.width * 0.5f;
    // Each point's offset is across its tangent and the view, so the ribbon shows its face.
    std::vector<Vec3> side(pts.size());
    Vec3 lastSide = camUp_;
    for (size_t i = 0; i < pts.size(); ++i) {
        // Inner points take the tangent between their two neighbours, and the ends use their
        // single segment. With three points the pairs are 0-1, 0-2 and 1-2.
        const Vec3 a = pts[i == 0 ? 0 : i - 1], b = pts[i + 1 < pts.size() ? i + 1 : i];
        Vec3 tangent = b - a;
        Vec3 s = glm::cross(tangent, pts[i] - camPos_);
        const float len = glm::length(s);
        // The cross product vanishes where points coincide or the line runs straight at the
        // camera. Such a point reuses the previous side, or the camera's up at the start, which
        // avoids dividing by zero.
        if (len > 1e-6f && glm::length(tangent) > 1e-6f) lastSide = s / len;
        side[i] = lastSide * half;
    }
    EffectBatch batch;
    batch.additive = l.additive;
    batch.first = static_cast<uint32_t>(vertices.size());
    float length = 0;
    Vec3 sum(0);
    for (size_t i = 0; i + 1 < pts.size(); ++i) {
        const float segment = glm::length(pts[i + 1] - pts[i]);
        // u is the distance along the line, not a 0 to 1 fraction: segments of 2 and 3 units run
        // from 0 to 2, then 2 to 5. Neighbouring segments share side[i], so the joints have no
        // gaps.
        const EffectVertex a0{pts[i] - side[i], {length, 1}, color}, a1{pts[i] + side[i], {length, 0}, color};
        length += segment;
        const EffectVertex b0{pts[i + 1] - side[i + 1], {length, 1}, color},
            b1{pts[i + 1] + side[i + 1], {length, 0}, color};
        vertices.insert(vertices.end(), {a0, b0, b1, a0, b1, a1});
        sum += pts[i];
    }
    batch.count = static_cast<uint32_t>(vertices.size()) - batch.first;
    // sum holds the start point of each segment, hence the division by one less than the point
    // count.
    batch.depth = Depth(sum / static_cast<float>(pts.size() - 1));
    batches.push_back(batch);
}

void EffectGeometry::AddParticles(const ParticleSystem& p) {
    if (p.particles().empty()) return;
    const Mat4 m = p.worldSpace ? Mat4(1) : p.transform().localToWorldMatrix();
    EffectBatch b;
    b.soft = true;
    b.additive = p.additive;
    b.first = static_cast<uint32_t>(vertices.size());
    const Vec4 c0 = LinearColor(p.startColor), c1 = LinearColor(p.endColor);
    for (const Particle& q : p.particles()) {
        // At age 1 of a lifetime of 4, t is 0.25, and a size going from 1 to 3 is 1.5, so the half
        // extent is 0.75 before sizeScale.
        const float t = std::clamp(q.age / q.lifetime, 0.f, 1.f);
        const float size = (p.startSize + (p.endSize - p.startSize) * t) * q.sizeScale * 0.5f;
        const Vec3 pos = Vec3(m * Vec4(q.position, 1));
        Quad(pos, camRight_ * size, camUp_ * size, {0, 0, 1, 1}, c0 + (c1 - c0) * t);
    }
    b.count = static_cast<uint32_t>(vertices.size()) - b.first;
    b.depth = Depth(p.transform().position());
    batches.push_back(b);
}

void EffectGeometry::SortBackToFront() {
    // Stable, so batches at equal depth keep the order they were added in. Particles inside one
    // batch are not sorted among themselves.
    std::stable_sort(batches.begin(), batches.end(),
                     [](const EffectBatch& a, const EffectBatch& b) { return a.depth > b.depth; });
}

}  // namespace eng
