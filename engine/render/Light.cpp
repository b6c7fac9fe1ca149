/*
 * Scores a light against a box for the choice of a draw's lights, and enters or leaves the list of
 * enabled lights as the component is switched on or off. The score uses only the fields and the
 * position and direction passed in, so it never walks the transform itself.
 */
#include "engine/render/Light.h"

#include <algorithm>
#include <cmath>

#include "engine/core/EnabledList.h"
#include "engine/core/GameObject.h"
#include "engine/data/TypeRegistry.h"

namespace eng {

void Light::Describe(TypeBuilder<Light>& t) {
    t.Field("kind", &Light::kind)
        .Field("color", &Light::color)
        .Field("intensity", &Light::intensity)
        .Field("range", &Light::range)
        .Field("spotAngle", &Light::spotAngle)
        .Field("spotSoftness", &Light::spotSoftness);
}

Vec3 Light::direction() const { return transform().forward(); }

float Light::InfluenceOn(const Vec3& c, const Vec3& e, const Vec3& p, const Vec3& dir) const {
    const float strength = intensity * std::max({color.r, color.g, color.b});
    if (kind == LightKind::Directional) return strength * 1000.f;  // always first
    // Distance from the light to the nearest point of the box.
    const Vec3 d = glm::max(glm::abs(p - c) - e, Vec3(0));
    const float dist = glm::length(d);
    if (dist >= range) return 0;
    if (kind == LightKind::Spot && spotAngle < 180) {
        // Outside the cone's side, with the box taken as its bounding sphere.
        const float half = glm::radians(std::max(spotAngle, 1.f) * 0.5f);
        // Splits the offset to the box centre into a part along the beam and a part across it.
        // With a 90 degree cone, 10 along and 12 across give (12 - 10) * 0.707 = 1.41 outside the
        // side, so a box of radius 1 is dropped and one of radius 2 is kept.
        const Vec3 v = c - p;
        const float along = glm::dot(v, dir);
        const float perp = glm::length(v - dir * along);
        if (perp * std::cos(half) - along * std::sin(half) > glm::length(e)) return 0;
    }
    // The falloff is squared: at half the range a quarter of the strength is left. A box around
    // the light has dist 0 and gets all of it.
    const float k = dist / std::max(range, 1e-4f);
    return strength * (1 - k) * (1 - k);
}

void Light::OnEnable() { EnabledList<Light>::Add(this); }
void Light::OnDisable() { EnabledList<Light>::Remove(this); }

}  // namespace eng

ENG_REGISTER_COMPONENT(eng::Light)
ENG_ENUM_NAMES(eng::LightKind, {"Directional", eng::LightKind::Directional}, {"Point", eng::LightKind::Point},
               {"Spot", eng::LightKind::Spot})
