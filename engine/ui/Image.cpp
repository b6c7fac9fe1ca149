/*
 * Turns an image's rect, sprite and fill settings into coloured triangles for the draw list.
 * Populate resolves the colour and sprite, has BuildImageMesh fill two reused buffers, then sets
 * the texture and clip before adding the triangles. A fully transparent or unfilled image leaves
 * the list untouched.
 */
#include "engine/ui/Image.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/data/TypeRegistry.h"
#include "engine/ui/SpriteLibrary.h"

namespace eng {
namespace {

constexpr float kTwoPi = 6.28318530718f;

// Texture coordinates follow the point's place in the full rect, so a partial fill crops the
// sprite instead of squeezing it. In a rect at x 100, 200 wide, a point at x 150 lies 0.25 of the
// way from uv.x to uv.z.
ScreenVertex At(const Rect& r, const Vec4& uv, Color c, Vec2 p) {
    const float fx = r.width > 0 ? (p.x - r.x) / r.width : 0;
    const float fy = r.height > 0 ? (p.y - r.y) / r.height : 0;
    return {p, {uv.x + (uv.z - uv.x) * fx, uv.y + (uv.w - uv.y) * fy}, c};
}

}  // namespace

void BuildImageMesh(const Rect& r, const Vec4& uv, Color color, FillMethod method, float amount, FillOrigin origin,
                    bool clockwise, std::vector<ScreenVertex>& verts, std::vector<uint32_t>& indices) {
    verts.clear();
    indices.clear();
    if (r.width <= 0 || r.height <= 0) return;
    // FillMethod::None ignores the amount, so a plain image with amount 0 is still drawn whole.
    const float a = method == FillMethod::None ? 1.f : std::clamp(amount, 0.f, 1.f);
    if (a <= 0) return;

    if (method != FillMethod::Radial360) {
        Rect q = r;
        if (method == FillMethod::Horizontal) {
            q.width = r.width * a;
            // Filling from the right moves the left edge: 200 wide at 0.25 leaves a 50 wide quad
            // starting 150 in.
            if (origin == FillOrigin::Right) q.x = r.x + r.width - q.width;
        }
        for (Vec2 p : {q.min(), Vec2(q.x + q.width, q.y), q.max(), Vec2(q.x, q.y + q.height)})
            verts.push_back(At(r, uv, color, p));
        indices = {0, 1, 2, 0, 2, 3};
        return;
    }

    // A fan from the centre to points on the rect's edge: the start at the top, every corner
    // the sweep passes, and the end. Angles run from the top, clockwise on screen.
    const Vec2 c = r.center();
    const float hw = r.width * 0.5f, hh = r.height * 0.5f;
    const float side = clockwise ? 1.f : -1.f;
    // Follows a ray from the centre to whichever edge it meets first, hence the smaller distance.
    // The 1e30 stands for an edge the ray runs parallel to and avoids dividing by zero.
    auto edgePoint = [&](float angle) {
        const Vec2 d(side * std::sin(angle), -std::cos(angle));
        const float tx = std::abs(d.x) > 1e-6f ? hw / std::abs(d.x) : 1e30f;
        const float ty = std::abs(d.y) > 1e-6f ? hh / std::abs(d.y) : 1e30f;
        return c + d * std::min(tx, ty);
    };
    const float end = a * kTwoPi;
    // Angle from the top to the first corner; the other three mirror it. For a square it is 45
    // degrees, so an amount of 0.5 gives angles 0, 45, 135 and 180: five vertices and three
    // triangles.
    const float corner = std::atan2(hw, hh);
    std::vector<float> angles{0.f};
    for (float k : {corner, kTwoPi * 0.5f - corner, kTwoPi * 0.5f + corner, kTwoPi - corner})
        if (k < end) angles.push_back(k);
    angles.push_back(end);

    verts.push_back(At(r, uv, color, c));
    for (float ang : angles) verts.push_back(At(r, uv, color, edgePoint(ang)));
    for (uint32_t i = 1; i + 1 < verts.size(); ++i) {
        indices.push_back(0);
        indices.push_back(i);
        indices.push_back(i + 1);
    }
}

void Image::Describe(TypeBuilder<Image>& t) {
    t.Inherit<Graphic>()
        .Field("spriteName", &Image::spriteName)
        .Sprite()
        .Field("fillMethod", &Image::fillMethod)
        .Field("fillAmount", &Image::fillAmount)
        .Field("fillOrigin", &Image::fillOrigin)
        .Field("fillClockwise", &Image::fillClockwise);
}

const Sprite* Image::ActiveSprite() {
    if (sprite.Valid()) return &sprite;
    if (spriteName.empty()) return nullptr;
    const Sprite* s = SpriteLibrary::Find(spriteName);
    // Warns once per image, since Populate comes here on each draw. The lookup itself is repeated,
    // so a sprite added to the library later is picked up.
    if (!s && !warnedMissing_) {
        warnedMissing_ = true;
        Log::Warningf("Image '{}' names sprite '{}', which is not in the sprite library", name(), spriteName);
    }
    return s;
}

void Image::Populate(ScreenDrawList& list, const Vec4& clip) {
    // A clear image (an invisible touch area) changes no pixel; blending it over the screen
    // would still cost its whole area on a software rasteriser.
    const Color c = DrawColor();
    if (c.a <= 0) return;
    const Sprite* s = ActiveSprite();
    static thread_local std::vector<ScreenVertex> verts;
    static thread_local std::vector<uint32_t> indices;
    BuildImageMesh(rectTransform()->screenRect(), s ? s->uvRect : Vec4(0, 0, 1, 1), c, fillMethod, fillAmount,
                   fillOrigin, fillClockwise, verts, indices);
    if (indices.empty()) return;
    list.SetState(s ? s->texture.get() : nullptr, clip);
    list.AddTriangles(verts, indices);
}

}  // namespace eng

ENG_REGISTER_COMPONENT(eng::Image)
ENG_ENUM_NAMES(eng::FillMethod, {"None", eng::FillMethod::None}, {"Horizontal", eng::FillMethod::Horizontal},
               {"Radial360", eng::FillMethod::Radial360})
ENG_ENUM_NAMES(eng::FillOrigin, {"Left", eng::FillOrigin::Left}, {"Right", eng::FillOrigin::Right})
