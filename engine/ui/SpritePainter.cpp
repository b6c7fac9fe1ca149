/*
 * Paints shapes by signed distance: each shape supplies a function giving a pixel centre's
 * distance to its outline, and Shade turns that into coverage and blends the colour in. Star
 * builds its points and hands them to Polygon; the other shapes call Shade directly. PaintOnce
 * ties painting to the sprite library, so a named icon is drawn only when the library does not
 * have it.
 */
#include "engine/ui/SpritePainter.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "engine/ui/SpriteLibrary.h"

namespace eng {
namespace {

uint8_t ToByte(float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.f, 1.f) * 255.f)); }

// Straight-alpha "over" of colour c at coverage a onto the pixel.
void Blend(uint8_t* px, Color c, float coverage) {
    const float sa = std::clamp(c.a * coverage, 0.f, 1.f);
    if (sa <= 0) return;
    const float da = static_cast<float>(px[3]) / 255.f;
    // Combined alpha of the new colour over the old. Dividing by it below keeps the colour
    // unpremultiplied: white at 0.5 over an empty pixel gives 0.5 / 0.5 = 1, so it stays white
    // instead of turning grey.
    const float oa = sa + da * (1 - sa);
    const float src[3] = {c.r, c.g, c.b};
    for (int i = 0; i < 3; ++i) {
        const float d = static_cast<float>(px[i]) / 255.f;
        px[i] = ToByte(oa > 0 ? (src[i] * sa + d * da * (1 - sa)) / oa : 0);
    }
    px[3] = ToByte(oa);
}

// Fills where the signed distance (negative inside, pixels) says, with a one-pixel soft edge,
// over the bounding box only.
void Shade(Texture& tex, Vec2 lo, Vec2 hi, Color color, const std::function<float(Vec2)>& sdf) {
    // The box grows by a pixel for the soft edge and is cut to the texture, so shapes may lie
    // partly or wholly outside it.
    const int x0 = std::max(0, static_cast<int>(std::floor(lo.x - 1)));
    const int y0 = std::max(0, static_cast<int>(std::floor(lo.y - 1)));
    const int x1 = std::min(tex.width - 1, static_cast<int>(std::ceil(hi.x + 1)));
    const int y1 = std::min(tex.height - 1, static_cast<int>(std::ceil(hi.y + 1)));
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            const float d = sdf(Vec2(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f));
            // A pixel centre on the outline (d = 0) gets half coverage; half a pixel inside gets 1
            // and half a pixel outside gets 0.
            const float coverage = std::clamp(0.5f - d, 0.f, 1.f);
            if (coverage > 0) Blend(tex.PixelAt(x, y), color, coverage);
        }
    tex.MarkChanged();
}

float SegmentDistance(Vec2 p, Vec2 a, Vec2 b) {
    const Vec2 ab = b - a;
    const float len2 = glm::dot(ab, ab);
    // A segment of zero length has no direction, so t stays 0 and the distance is measured to a.
    const float t = len2 > 0 ? std::clamp(glm::dot(p - a, ab) / len2, 0.f, 1.f) : 0.f;
    return glm::length(p - (a + ab * t));
}

}  // namespace

void SpritePainter::Clear(Texture& tex, Color c) {
    const uint8_t v[4] = {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)};
    for (size_t i = 0; i + 3 < tex.pixels.size(); i += 4)
        std::copy(v, v + 4, tex.pixels.begin() + static_cast<long>(i));
    tex.MarkChanged();
}

void SpritePainter::FillCircle(Texture& tex, Vec2 c, float r, Color color) {
    Shade(tex, c - Vec2(r), c + Vec2(r), color, [&](Vec2 p) { return glm::length(p - c) - r; });
}

void SpritePainter::Ring(Texture& tex, Vec2 c, float r, float thickness, Color color) {
    // The band is centred on r, so it reaches half the thickness inward and outward.
    const float half = thickness * 0.5f;
    Shade(tex, c - Vec2(r + half), c + Vec2(r + half), color,
          [&](Vec2 p) { return std::abs(glm::length(p - c) - r) - half; });
}

void SpritePainter::RoundedRect(Texture& tex, Vec4 rect, float radius, Color color) {
    const Vec2 lo(rect.x, rect.y), hi(rect.x + rect.z, rect.y + rect.w);
    const Vec2 center = (lo + hi) * 0.5f;
    const Vec2 half = (hi - lo) * 0.5f;
    // The radius cannot exceed half the shorter side; at that limit the short ends become half
    // circles.
    const float rr = std::clamp(radius, 0.f, std::min(half.x, half.y));
    Shade(tex, lo, hi, color, [&](Vec2 p) {
        const Vec2 q = glm::abs(p - center) - half + Vec2(rr);
        // The first term measures outside the corner's centre, the second inside it. For a 40 x 20
        // rect with radius 5, the middle has q = (-15, -5), giving 0 - 5 - 5 = -10, the distance
        // to the nearest edge.
        return glm::length(glm::max(q, Vec2(0))) + std::min(std::max(q.x, q.y), 0.f) - rr;
    });
}

void SpritePainter::Polygon(Texture& tex, const std::vector<Vec2>& pts, Color color) {
    if (pts.size() < 3) return;
    Vec2 lo = pts[0], hi = pts[0];
    for (const Vec2& p : pts) {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    Shade(tex, lo, hi, color, [&](Vec2 p) {
        float d = 1e30f;
        bool inside = false;
        // j trails i and starts at the last point, so the closing edge is included and callers
        // need not repeat the first point.
        for (size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++) {
            const Vec2 a = pts[j], b = pts[i];
            d = std::min(d, SegmentDistance(p, a, b));
            // Counts edges crossed by a ray towards +x; an odd count means inside, so areas
            // overlapped twice stay empty. The first test also skips horizontal edges, which would
            // divide by zero.
            if ((b.y > p.y) != (a.y > p.y) && p.x < (a.x - b.x) * (p.y - b.y) / (a.y - b.y) + b.x) inside = !inside;
        }
        return inside ? -d : d;
    });
}

void SpritePainter::Star(Texture& tex, Vec2 c, int points, float outer, float inner, Color color) {
    if (points < 2) return;
    std::vector<Vec2> pts;
    // Half the angle between two outer points: five points give ten vertices, 36 degrees apart.
    const float step = 3.14159265f / static_cast<float>(points);
    for (int i = 0; i < points * 2; ++i) {
        const float a = static_cast<float>(i) * step;
        const float r = i % 2 == 0 ? outer : inner;
        // Minus cosine points up because y grows downwards.
        pts.push_back(c + Vec2(std::sin(a), -std::cos(a)) * r);
    }
    Polygon(tex, pts, color);
}

void SpritePainter::Line(Texture& tex, Vec2 a, Vec2 b, float thickness, Color color) {
    // Distance to a segment gives round ends that reach half the thickness past a and b.
    const float half = thickness * 0.5f;
    Shade(tex, glm::min(a, b) - Vec2(half), glm::max(a, b) + Vec2(half), color,
          [&](Vec2 p) { return SegmentDistance(p, a, b) - half; });
}

std::shared_ptr<Texture> SpritePainter::PaintOnce(const std::string& name, int w, int h,
                                                  const std::function<void(Texture&)>& draw) {
    // A name already registered wins, whoever registered it; w, h and draw are then ignored.
    if (const Sprite* known = SpriteLibrary::Find(name)) return known->texture;
    auto tex = Texture::Create(w, h, name);
    draw(*tex);
    SpriteLibrary::Register(name, Sprite::Of(tex, name));
    return tex;
}

}  // namespace eng
