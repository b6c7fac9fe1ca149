#pragma once
// Lights of the scene. A draw is lit by the directional lights and the point and spot lights
// whose range reaches it, at most Light::kMaxPerDraw of them, the strongest first.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/data/Json.h"

namespace eng {

enum class LightKind { Directional = 0, Point = 1, Spot = 2 };

class Light : public Behaviour {
public:
    static constexpr int kMaxPerDraw = 8;

    LightKind kind = LightKind::Point;
    Color color{1, 1, 1, 1};  // sRGB
    float intensity = 1;
    float range = 10;            // metres; point and spot light falls to nothing there
    float spotAngle = 45;        // full cone, degrees
    float spotSoftness = 0.25f;  // fraction of the cone that fades out at its edge

    static void Describe(TypeBuilder<Light>& t);

    Vec3 direction() const;  // where it shines: the object's forward
    // How strongly it reaches a box (0 when out of range): used to choose the lights of a draw.
    // `position` and `dir` are the light's world position and direction(), worked out once a
    // frame by the caller (each walks up the parents).
    float InfluenceOn(const Vec3& boxCenter, const Vec3& boxExtents, const Vec3& position, const Vec3& dir) const;

    // Joins the renderer's list of enabled ones, so no frame scans every object for them.
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace eng
